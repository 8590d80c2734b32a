/*
 * Holds the one shared pointer to the open dialog's frame.
 */
#include "ui/DialogFrame.h"

DialogFrame* gDialogFrame = nullptr;

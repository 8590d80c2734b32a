/*
 * Routes message boxes through one replaceable function pointer, which starts at a plain
 * MessageBoxA call and never becomes null, so ShowMessageBox can call it without a test.
 */
#include "ui/win32/MessageSeam.h"

namespace {
int SystemMessageBox(HWND owner, const char* text, const char* title, UINT style)
{
    return MessageBoxA(owner, text, title, style);
}

MessageBoxHandler gMessageBoxHandler = SystemMessageBox;
}  // namespace

int ShowMessageBox(HWND owner, const char* text, const char* title, UINT style)
{
    return gMessageBoxHandler(owner, text, title, style);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    const MessageBoxHandler previous = gMessageBoxHandler;
    gMessageBoxHandler = handler != nullptr ? handler : SystemMessageBox;
    return previous;
}

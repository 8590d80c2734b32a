// Counts the fonts, bitmaps, brushes and memory device contexts that one module's code (this
// program's, or a loaded plug-in's) creates and has not yet deleted, by routing the module's
// imports of the GDI calls that make and free them through counting wrappers while a GdiCounter
// exists (Wine's GetGuiResources does not count GDI objects).
#pragma once

#include <windows.h>

class GdiCounter {
public:
    explicit GdiCounter(HMODULE module = nullptr);  // null: this program
    ~GdiCounter();
    GdiCounter(const GdiCounter&) = delete;
    GdiCounter& operator=(const GdiCounter&) = delete;

    bool Installed() const { return installed_; }
    // Objects made since the counter was installed and not deleted.
    int Live() const;

private:
    HMODULE module_;
    bool installed_ = false;
};

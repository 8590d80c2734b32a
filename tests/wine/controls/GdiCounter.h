// Counts the fonts, bitmaps and memory device contexts that this program's own code creates and
// has not yet deleted, by routing its imports of the GDI calls that make and free them through
// counting wrappers while a GdiCounter exists (Wine's GetGuiResources does not count GDI objects).
#pragma once

class GdiCounter {
public:
    GdiCounter();
    ~GdiCounter();
    GdiCounter(const GdiCounter&) = delete;
    GdiCounter& operator=(const GdiCounter&) = delete;

    bool Installed() const { return installed_; }
    // Objects made since the counter was installed and not deleted.
    int Live() const;

private:
    bool installed_ = false;
};

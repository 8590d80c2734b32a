// The preferences' registry key under HKEY_CURRENT_USER.
#include <windows.h>

#include "ui/Preferences.h"

namespace {

// Adapts an open registry key to the PreferenceStore interface that LoadPreferencesFrom and
// SavePreferencesTo work through. The key is borrowed: there is no destructor to close it, so
// whoever opened it closes it after the last Read or Write.
class RegistryStore : public PreferenceStore {
public:
    explicit RegistryStore(HKEY key) : key_(key) {}

    bool Read(const char* name, uint32_t* type, uint8_t* bytes, uint32_t capacity, uint32_t* size) override
    {
        DWORD storedType = 0, length = capacity;
        const LONG result = RegQueryValueExA(key_, name, nullptr, &storedType, bytes, &length);
        // A value longer than the buffer reports its length with ERROR_MORE_DATA.
        if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
            return false;
        *type = storedType;
        *size = length;
        // True does not mean the bytes arrived: with a capacity of 4 and a stored value of 16
        // bytes, size comes back as 16 and the buffer holds no usable value. Callers must compare
        // size with their capacity.
        return true;
    }

    void Write(const char* name, uint32_t type, const uint8_t* bytes, uint32_t size) override
    {
        RegSetValueExA(key_, name, 0, type, bytes, size);
    }

private:
    HKEY key_;
};

// Creates the key when it does not exist yet, so even a first load leaves an empty key behind.
HKEY OpenPreferencesKey()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

}  // namespace

static_assert(kRegBinary == REG_BINARY && kRegDword == REG_DWORD, "registry value types");

void LoadPreferences(Preferences* prefs)
{
    HKEY key = OpenPreferencesKey();
    if (key == nullptr) {
        SetAllPreferenceDefaults(prefs);
        return;
    }
    RegistryStore store(key);
    LoadPreferencesFrom(store, prefs);
    RegCloseKey(key);
}

void SavePreferences(const Preferences* prefs)
{
    HKEY key = OpenPreferencesKey();
    if (key == nullptr)
        return;
    RegistryStore store(key);
    SavePreferencesTo(store, *prefs);
    RegCloseKey(key);
}

/*
 * Keeps one per-user choice as a registry DWORD, with a copy in memory. The first PlainEditor call
 * fills the copy; SetPlainEditor changes the copy before the registry, so the choice holds for
 * this run even when storing fails.
 */
#include "shell/win32/settings.h"

#include <windows.h>

namespace {

const char kKey[] = "Software\\VornStudio";

DWORD ReadDword(const char* name, DWORD otherwise) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return otherwise;
    DWORD value = otherwise, type = 0, size = sizeof value;
    // A value of another type, or one too long for a DWORD, counts as absent; value is set again
    // because the query may have written to it.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        value = otherwise;
    RegCloseKey(key);
    return value;
}

// A setting that cannot be stored only lasts until the program ends.
void WriteDword(const char* name, DWORD value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

int plainEditor = -1;  // read once

}  // namespace

bool PlainEditor() {
    if (plainEditor < 0) plainEditor = ReadDword("PlainEditor", 0) != 0;
    return plainEditor != 0;
}

void SetPlainEditor(bool plain) {
    plainEditor = plain;
    WriteDword("PlainEditor", plain);
}

// The workbench's settings of each user, kept in the registry under
// HKEY_CURRENT_USER\Software\VornStudio.
#pragma once

// Rules and sources open in the plain text control instead of the coloured
// one.
bool PlainEditor();
void SetPlainEditor(bool plain);

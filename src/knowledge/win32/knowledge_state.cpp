#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"

// The Facts Base dialog reports through the dialog that is open.
DlgReporter& FactsBoxes() {
    static DlgReporter boxes;
    return boxes;
}

vs::FactsBase& Knw() {
    static vs::FactsBase kb(FactsBoxes());
    return kb;
}

int KTypemod = 0;
std::string TagsFileName;
int TagType = 0;
int Tagmod = 0;
int ResType = 0;
int Resultmod = 0;
int CON = 0;

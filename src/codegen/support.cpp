/*
 * Builds the C++ support sources by placing generated lines between template files from the VORN
 * Path. Each writer creates its output with a banner, appends templates and generated text in the
 * order the finished source needs, and commits it at the end. A return before that commit leaves
 * the old file as it was. The helpers report a failure where it happens, so the writers only pass
 * -1 up.
 */
#include "codegen/support.h"

#include "codegen/gentext.h"
#include "core/cnames.h"
#include "core/paths.h"
#include "core/safefile.h"
#include "knowledge/ddefile.h"
#include "model/vssystems.h"

namespace vs {

namespace {

constexpr char kQuote = '"';

// Two reports for one failure: the box with the caller's wording, then the error code with the
// file's path.
int Refuse(Reporter& rep, std::string_view text, int err, const std::string& file) {
    rep.Message(text, kCompileCaption, kCompileBox);
    rep.FileErr(err, file);
    return -1;
}

// Creates an output and writes its banner; GetErr alone when it cannot be
// created.
bool Create(TextOut& out, const std::string& path, std::string_view bannerName, Reporter& rep) {
    if (int err = out.Open(path)) {
        rep.FileErr(err, path);
        return false;
    }
    EsqCap(out, bannerName);
    return true;
}

// Puts a finished output in place; a failure counts as one of creating it.
bool Finish(TextOut& out, Reporter& rep) {
    if (int err = out.Commit()) {
        rep.FileErr(err, out.Path());
        return false;
    }
    return true;
}

// Appends a template from the VORN Path; its message when it is missing.
bool Template(TextOut& out, const std::string& vornPath, const char* name, std::string_view missing,
              Reporter& rep) {
    Bytes b;
    if (int err = ReadInput(JoinPath(vornPath, name), b)) {
        Refuse(rep, missing, err, JoinPath(vornPath, name));
        return false;
    }
    WriteFile(out, TemplateBody(AsText(b)), 0);
    return true;
}

// f is replaced only after a successful read, so a failure leaves its former items in place.
bool ReadDde(const std::string& path, DdeFile& f, Reporter& rep) {
    Bytes b;
    if (int err = ReadInput(path, b)) {
        Refuse(rep, "Dde File not found", err, path);
        return false;
    }
    f = DecodeDde(b);
    return true;
}

// One item's conversion in NewData; a type without one leaves its line open
// for the "break;" that follows.
void WriteCase(TextOut& cpp, const DDE_ITEM& item) {
    // The same type text declares the member in struct Informacio, so the conversion chosen here
    // has to suit that declaration.
    const std::string& t = item.DType;
    const std::string field = "DDEinfo." + item.DName;
    if (t == "char")
        WriteFile(cpp, "strcpy(" + field + ",Dat);", 1);
    else if (t == "float" || t == "double")
        WriteFile(cpp, "\t\t" + field + "=atof(Dat);", 1);
    else if (t == "int")
        WriteFile(cpp, "\t\t" + field + "=atoi(Dat);", 1);
    else if (t == "long")
        WriteFile(cpp, "\t\t" + field + "=atol(Dat);", 1);
    else
        WriteFile(cpp, "\t\t" + field, 0);
}

}  // namespace

// A text of 10 bytes gives its first 9. The empty text is returned as it is, because size() - 1
// would wrap around.
std::string_view TemplateBody(std::string_view text) {
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

// A record is kept only when no equal one follows it: A, B, A gives B, A. The order matters, since
// WriteConsts turns it into enumerator values.
std::vector<std::string> KnowledgeTypeList(const std::vector<std::string>& records) {
    std::vector<std::string> list;
    for (size_t i = 0; i < records.size(); ++i) {
        bool later = false;
        for (size_t j = i + 1; j < records.size() && !later; ++j) later = records[j] == records[i];
        if (!later) list.push_back(records[i]);
    }
    return list;
}

// The header is ddecom1, the item count, the struct and ddecom2; the source is ddecom3, the item
// names, ddecom4 and NewData. Both are filled side by side until the header is finished.
int WriteDdecom(const std::string& ddeFile, const std::string& vornPath,
                const std::string& mainPath, Reporter& rep) {
    TextOut h, cpp;
    if (!Create(h, JoinPath(mainPath, "ddecom.h"), "\\ddecom.h", rep)) return -1;
    if (!Create(cpp, JoinPath(mainPath, "ddecom.cpp"), "\\ddecom.cpp", rep)) return -1;
    if (!Template(h, vornPath, "ddecom1.dat", "Ddecom1.dat not found check VORN Path", rep))
        return -1;
    if (!Template(cpp, vornPath, "ddecom3.dat", "Ddecom3.dat not found check VORN Path", rep))
        return -1;
    Return(cpp);
    WriteFile(cpp, "Informacio DDEinfo;//- La estructura informacio", 1);
    WriteFile(cpp, "char *Items[]={", 1);
    // The line stays open until the item count ends it below, so nothing else may be written to h
    // in between.
    WriteFile(h, "#define numItems ", 0);

    DdeFile dde;
    if (!ReadDde(ddeFile, dde, rep)) return -1;
    const std::string q(1, kQuote);
    for (size_t i = 0; i < dde.Items.size(); ++i)
        WriteFile(cpp, q + dde.Items[i].DName + q + (i + 1 < dde.Items.size() ? "," : ""), 1);
    WriteFile(cpp, "};", 1);
    WriteFile(h, std::to_string(dde.Items.size()), 1);
    WriteFile(h, "struct Informacio", 1);
    WriteFile(h, "{", 1);
    for (const DDE_ITEM& item : dde.Items)
        WriteFile(h, "\t" + item.DType + " " + item.DName + ";", 1);
    WriteFile(h, "};", 1);
    if (!Template(h, vornPath, "ddecom2.dat", "ddecom2.dat not found check VORN Path", rep))
        return -1;
    // The header is in place from here on: a later failure returns -1 with the new ddecom.h beside
    // the old ddecom.cpp.
    if (!Finish(h, rep)) return -1;

    if (!Template(cpp, vornPath, "ddecom4.dat", "Ddecom4.dat not foud check VORN Path", rep))
        return -1;
    Return(cpp);
    if (!ReadDde(ddeFile, dde, rep)) return -1;
    for (const char* line : {"void NewData(int a,char Dat[])", "{", "switch(a)", "{"})
        WriteFile(cpp, line, 1);
    // The case number is the item's position in Items[], so both loops must keep the file's order.
    // A second item X of type int gives "case 1:" with "DDEinfo.X=atoi(Dat);".
    for (size_t i = 0; i < dde.Items.size(); ++i) {
        WriteFile(cpp, "\tcase " + std::to_string(i) + ":", 1);
        WriteCase(cpp, dde.Items[i]);
        WriteFile(cpp, "\tbreak;", 1);
    }
    WriteFile(cpp, "}", 1);
    WriteFile(cpp, "}", 1);
    return Finish(cpp, rep) ? 0 : -1;
}

int WriteConsts(const ProjectFiles& pro, const std::string& vornPath, const std::string& mainPath,
                const std::string& scratchDir, Reporter& rep) {
    TextOut out;
    if (!Create(out, JoinPath(mainPath, "consts.h"), "\\consts.h", rep)) return -1;
    if (!Template(out, vornPath, "consts1.dat", "Consts1.dat not found check VORN Path", rep))
        return -1;
    Return(out);
    WriteFile(out,
              "#define MAXNUMTICKS\t" + std::to_string(pro.DatHisLen) +
                  "\t//Maxim Number of TICKS to Save in Variable History",
              1);
    Return(out);
    if (!Template(out, vornPath, "consts2.dat", "consts2.dat not found, check VORN Path", rep))
        return -1;
    Return(out);
    Return(out);

    // Every type record of every system, kept in "Ktype.tmp" as read.
    SafeFile ktype;
    std::string ktypePath = scratchDir.empty() ? "Ktype.tmp" : JoinPath(scratchDir, "Ktype.tmp");
    if (int err = ktype.Open(ktypePath)) {
        rep.FileErr(err, ktypePath);
        return -1;
    }
    std::vector<std::string> records;
    for (const std::string& lse : pro.Engines) {
        Bytes b;
        // One engine that is marked read-only or cannot be read ends the whole step, before either
        // consts.h or Ktype.tmp is committed.
        if (MarkedReadOnly(lse) || ReadLseFile(lse, b) != 0) {
            rep.Message("Engine not found", kCompileCaption, kCompileBox);
            return -1;
        }
        Bytes types;
        // A system whose type file cannot be read adds no names and does not stop the build.
        if (ReadInput(DecodeLse(b).KTypeName, types) != 0) continue;
        // Rounds down to whole records: a file of two and a half records gives two, and the loop
        // below never reads past the end.
        size_t whole = types.size() / kNameRecord * kNameRecord;
        ktype.Write(types.data(), whole);
        for (size_t at = 0; at < whole; at += kNameRecord)
            records.push_back(GetField(types.data() + at, kNameRecord));
    }
    if (int err = ktype.Commit()) {
        rep.FileErr(err, ktypePath);
        return -1;
    }
    // Only a notice: the enumeration is still written, with its four fixed names.
    if (records.empty()) rep.Message("Zero", kCompileCaption, kCompileBox);
    std::string line = "enum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION ";
    // Each name brings its own leading comma, so an empty list needs no special case. The fixed
    // names take 0 to 3; records A, B, A then give B the value 4 and A the value 5.
    for (const std::string& t : KnowledgeTypeList(records)) line += "," + t;
    WriteFile(out, line + "};", 1);
    Return(out);
    Return(out);
    if (!Template(out, vornPath, "consts3.dat", "consts3.dat file not found check VORN Path", rep))
        return -1;
    return Finish(out, rep) ? 0 : -1;
}

// The output lies in the VORN Path, not with the project, so the next build using that path
// replaces it.
int WriteVornApi(const std::string& ddeFile, const std::string& base, const std::string& vornPath,
                 Reporter& rep) {
    TextOut out;
    if (!Create(out, JoinPath(vornPath, "VornApi.h"), "\\VornApi.h", rep)) return -1;
    const std::string q(1, kQuote);
    WriteFile(out, "#ifndef TAD_VSTPROJECT", 1);
    WriteFile(out, "#define TAD_VSTPROJECT", 1);
    WriteFile(out, "char ApVs[255]={" + q + "api" + base + q + "};", 1);
    DdeFile dde;
    if (!ReadDde(ddeFile, dde, rep)) return -1;
    WriteFile(out, "char ItemVs[255]={" + q + CStringBody(dde.Name) + q + "};", 1);
    WriteFile(out, "#endif", 1);
    return Finish(out, rep) ? 0 : -1;
}

}  // namespace vs

/*
 * Writes the rules header and the rules source of a project. CrearRulesH gives the include lines,
 * a class for each system and the results; CrearRulesCpp gives the system objects, the extern
 * functions, a section for each system and VORNmain. Both number the systems from 1 in the order
 * of Engines, and the two files fit together only while they do. The text goes to a TextOut that
 * Finish puts in place at the end; an input that stops the writing returns -1 before that.
 */
#include "codegen/rulesgen.h"

#include "codegen/gentext.h"
#include "core/cnames.h"
#include "core/dat.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/safefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"

namespace vs {

namespace {

constexpr std::string_view kInclude = "#include";
// The first place of this word in a system's header file is where the rules text goes in; the word
// itself is dropped.
constexpr std::string_view kMarker = "VsRules";
constexpr char kTab = '\t';
constexpr char kQuote = '"';

// Gives an offset counted from the start of text, not from from, or a negative value when the name
// is not found.
ptrdiff_t Find(std::string_view name, std::string_view text, size_t from) {
    // FindStr stops at the name's terminator: the names here are literals.
    return FindStr(name.data(), text.data(), ptrdiff_t(text.size()), ptrdiff_t(from));
}

void Show(Reporter& rep, std::string_view text) {
    rep.Message(text, kRulesCaption, kOk);
}

// A message of the table followed by the file-error report.
int FailErr(Reporter& rep, std::string_view text, int err, const std::string& file) {
    Show(rep, text);
    rep.FileErr(err, file);
    return -1;
}

// Puts the finished file in place; a file that cannot be completed (a full
// disk, a directory in the way) is reported like one that cannot be created.
int Finish(TextOut& out, Reporter& rep, std::string_view createFailed) {
    int err = out.Commit();
    if (err == 0) return 0;
    // An empty text leaves just the file error to be reported.
    if (!createFailed.empty()) Show(rep, createFailed);
    rep.FileErr(err, out.Path());
    return -1;
}

std::string Num(int n) {
    return std::to_string(n);
}

// A system file as the generator opens it; false when it cannot be opened.
bool ReadSystem(const std::string& path, LseFile& f) {
    Bytes b;
    if (MarkedReadOnly(path) || ReadLseFile(path, b) != 0) return false;
    f = DecodeLse(b);
    return true;
}

// The records of a local-variables or initial-facts file; false when it
// does not open.
bool ReadRecords(const std::string& path, Bytes& b) {
    return !path.empty() && ReadInput(path, b) == 0;
}

// A fact's own text as the format of the sprintf that copies it: a "%", a
// quote, a backslash or a line end of the user's would otherwise be read as
// C syntax.
std::string FormatLiteral(const std::string& text) {
    // The "%" is doubled after CStringBody has made the text fit for a C string. A description
    // "50% load" is written with "50%% load", which the generated sprintf turns back into one "%".
    std::string lit;
    for (char c : CStringBody(text)) {
        if (c == '%') lit += '%';
        lit += c;
    }
    return lit;
}

// t holds the leading tab and the fact's name, so the assignments for a fact Temp start with a tab
// and "Temp."; the sprintf lines need the name inside the call and build it themselves.
void WriteFact(TextOut& out, const Dat& d) {
    const std::string t = std::string(1, kTab) + d.Name;
    const std::string q(1, kQuote);
    WriteFile(out, "//- Datafact", 1);
    WriteFile(out, t + ".name = " + FormatNumber(double(d.Ident)) + ";", 1);
    // The knowledge type is written bare, as a C++ name and not as a string, which is why
    // CheckProjectNames tests it as an identifier.
    WriteFile(out, t + ".type = " + d.KnowType + ";", 1);
    WriteFile(
        out,
        "\tsprintf (" + d.Name + ".description, " + q + FormatLiteral(d.Description) + q + ");", 1);
    WriteFile(
        out, "\tsprintf (" + d.Name + ".fact_value.units, " + q + FormatLiteral(d.Units) + q + ");",
        1);
    // Pairs the member's name in the generated code with the value in the record; the two differ
    // for Step, which goes out as step_v.
    const std::pair<const char*, double> values[] = {
        {"inf_limit", d.inf_limit},
        {"sup_limit", d.sup_limit},
        {"step_v", d.Step},
        {"lowest", d.lowest},
        {"low", d.low},
        {"normal", d.normal},
        {"high", d.high},
        {"highest", d.highest},
    };
    for (const auto& [field, v] : values)
        WriteFile(out, t + ".fact_value." + field + " = " + FormatNumber(v) + ";", 1);
}

// Writes the body of one engine. The order matters to the generated code: facts and variables are
// declared before the statements that use them, and the rules come last, when the facts have their
// limits and starting values. n must be the number the rules header gave this system's class.
int SystemSection(TextOut& out, int n, const std::string& lse, Reporter& rep) {
    LseFile s;
    if (!ReadSystem(lse, s)) {
        Show(rep, "Open Engine error");
        return -1;
    }
    WriteFile(out, "//- Systems Implementation", 1);
    WriteFile(out, "Begin Inference_Engine_" + Num(n) + " VsSystem", 1);
    Return(out);
    Return(out);
    WriteFile(out, "\t//- Facts declaration", 1);
    // PF opens the list so that the declaration stays valid for a system without facts: "static
    // DATAFACT *PF;". With facts Temp and Level it becomes "static DATAFACT *PF, Temp, Level;",
    // where PF alone is a pointer.
    std::string pf = "\tstatic DATAFACT *PF";
    for (const Dat& d : s.Facts) pf += ", " + d.Name;
    WriteFile(out, pf + ";", 1);

    Bytes varBytes;
    // A variables file that does not open counts as having no variables and stops nothing, as with
    // the initial facts further down. The header and rules files are stricter.
    bool vars = ReadRecords(s.VarName, varBytes);
    std::vector<V_V> locals = vars ? DecodeVars(varBytes) : std::vector<V_V>{};
    for (const V_V& v : locals) {
        WriteFile(out, "\t//- Local Var Declaration", 1);
        WriteFile(out, "\t" + v.Type + " " + v.Name + ";", 1);
    }
    Return(out);
    Return(out);

    for (const std::string& opp : s.Opposites) {
        size_t tab = opp.find(kTab);
        std::string first = opp.substr(0, tab);
        std::string second = tab == std::string::npos ? std::string() : opp.substr(tab + 1);
        Return(out);
        // The line end is written before each call and not after it, so the last call is closed by
        // the Return of whatever follows.
        WriteFile(out, "\tset_opposites(" + first + ", " + second + ");", 0);
    }
    for (const Dat& d : s.Facts) {
        Return(out);
        WriteFact(out, d);
    }
    Return(out);
    Return(out);

    // The blank line depends on a variables file being named, the assignments on its having been
    // read.
    if (!s.VarName.empty()) {
        if (vars) {
            WriteFile(out, "// - System Local Vars", 1);
            for (const V_V& v : locals) WriteFile(out, v.Name + "=" + v.Val + ";", 1);
        }
        Return(out);
    }
    Bytes initBytes;
    if (ReadRecords(s.InitName, initBytes)) {
        WriteFile(out, "//- Deduce Facts Values", 1);
        for (const I_K& k : DecodeInits(initBytes)) {
            if (!HasInitialValue(k)) continue;
            // For a fact Temp with value 80 and Pres 1 this gives "Temp.assign((double)80,1);" and
            // then "deduce(&Temp);". The value has to be assigned before the fact is handed to
            // deduce.
            WriteFile(out, k.K_Name + ".assign((double)" + k.K_Val + "," + k.Pres + ");", 1);
            WriteFile(out, "deduce(&" + k.K_Name + ");", 1);
            Return(out);
        }
        Return(out);
    }

    // Both texts are read before either is written. A system may have no header file, but one that
    // is named must open; the rules file is required.
    Bytes header, rules;
    bool hasHeader = !s.HeaderName.empty();
    if (hasHeader) {
        if (int err = ReadInput(s.HeaderName, header))
            return FailErr(rep, "Header file Error", err, s.HeaderName);
    }
    if (int err = ReadInput(s.RuleName, rules))
        return FailErr(rep, "Rule File Error", err, s.RuleName);
    // h and r are views into header and rules, so those buffers must stay unchanged until the
    // writing is done.
    std::string_view h = AsText(header), r = AsText(rules);
    if (!hasHeader) {
        WriteFile(out, r, 1);
    } else if (ptrdiff_t at = Find(kMarker, h, 0); at >= 0) {
        // A header "a VsRules b" gives "a ", the rules with a line end, then " b", so its code can
        // open before the rules and close after them. A second marker would be copied as ordinary
        // text.
        WriteFile(out, h.substr(0, size_t(at)), 0);
        WriteFile(out, r, 1);
        WriteFile(out, h.substr(size_t(at) + kMarker.size()), 0);
    } else {
        // Without the marker the whole header goes in front of the rules.
        Return(out);
        WriteFile(out, h, 0);
        WriteFile(out, r, 1);
    }
    Return(out);
    Return(out);
    WriteFile(out, "EndSystem", 1);
    return 0;
}

}  // namespace

// The lines are views into text, which must outlive them. Each begins at the "#include" itself, so
// blanks before it are left out, while anything after it on the line is kept.
std::vector<std::string_view> IncludeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (ptrdiff_t at = Find(kInclude, text, 0); at >= 0;
         at = Find(kInclude, text, size_t(at) + kInclude.size())) {
        // The line ends at its line feed, without the CR before it, so that
        // a file with bare line feeds gives its include lines one by one too.
        size_t end = text.find('\n', size_t(at));
        if (end == std::string_view::npos)
            end = text.size();
        else if (end > size_t(at) && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(size_t(at), end - size_t(at)));
    }
    return lines;
}

// The counterpart of IncludeLines: the part of an extern file that goes into the rules source. It
// begins at the line feed ending the last include line, and what stands above that is not copied.
// "#include <a.h>", a line feed and "int f();" give the line feed and "int f();". Without an
// include the text is kept whole; with no line feed after the last one, nothing is left.
std::string_view ExternBody(std::string_view text) {
    ptrdiff_t last = -1;
    for (ptrdiff_t at = Find(kInclude, text, 0); at >= 0;
         at = Find(kInclude, text, size_t(at) + kInclude.size()))
        last = at;
    if (last < 0) return text;
    size_t lf = text.find('\n', size_t(last));
    return lf == std::string_view::npos ? std::string_view() : text.substr(lf);
}

// Reports just the file error; CrearRulesCpp follows it with a message of its own.
int CopyExt(TextOut& out, const std::string& path, Reporter& rep) {
    Bytes b;
    if (int err = ReadInput(path, b)) {
        rep.FileErr(err, path);
        return -1;
    }
    WriteFile(out, ExternBody(AsText(b)), 1);
    return 0;
}

int CrearRulesH(const ProjectFiles& pro, const std::string& RulesH, Reporter& rep) {
    TextOut out;
    if (int err = out.Open(RulesH)) {
        rep.FileErr(err, RulesH);
        return -1;
    }
    const std::string q(1, kQuote);
    EsqCap(out, RulesH);
    WriteFile(out, "#ifndef TAD_RULES", 1);
    WriteFile(out, "#define TAD_RULES", 1);
    Return(out);
    WriteFile(out, "#define FALSE\t0", 1);
    WriteFile(out, "#define TRUE\t1", 1);
    Return(out);
    Return(out);
    WriteFile(out, "#include <dos.h>", 1);
    Return(out);
    Return(out);
    for (const char* h : {"consts.h", "shell.h", "datafact.h", "dfactres.h", "inf_eng.h"})
        WriteFile(out, "#include " + q + h + q, 1);
    Return(out);
    for (const std::string& ext : pro.Externs) {
        Bytes b;
        // The extern files are read here for their include lines and again by CopyExt for the
        // rest, so the header and the source must be generated from the same files to agree.
        if (int err = ReadInput(ext, b)) return FailErr(rep, "Extern File Error", err, ext);
        for (std::string_view line : IncludeLines(AsText(b))) WriteFile(out, line, 1);
    }
    Return(out);
    WriteFile(out, "class DATAFACT;", 1);
    WriteFile(out, "class INFERENCE_ENGINE;", 1);
    for (int n = 1; n <= int(pro.Engines.size()); ++n) {
        WriteFile(out, "class Inference_Engine_" + Num(n) + ":public INFERENCE_ENGINE{", 1);
        WriteFile(out, "\tpublic:", 1);
        // For the first system the constructor sets description to "INF_1".
        WriteFile(out,
                  "\t\tInference_Engine_" + Num(n) + " () {sprintf (description, " + q + "INF_" +
                      Num(n) + q + ");};",
                  1);
        WriteFile(out, "\t\tint engine();", 1);
        WriteFile(out, "};", 1);
    }
    WriteFile(out, "///////////////    Declaracio del DATAFACTRESULT    ///////////////", 1);
    Bytes res;
    // A results list that cannot be read stops the header; one that is merely empty does not.
    if (int err = ReadInput(pro.ResAux, res))
        return FailErr(rep, "Results File Error", err, pro.ResAux);
    std::vector<std::string> results = ReadNameRecords(res);
    // A declaration without a name would not compile: no results, no line.
    if (!results.empty()) WriteFile(out, "DATAFACTRESULT", 1);
    // The names form a single declaration: of two results A and B, the first is written "A," and
    // the last "B;".
    for (size_t i = 0; i < results.size(); ++i)
        WriteFile(out, "\t\t\t" + results[i] + (i + 1 < results.size() ? "," : ";"), 1);
    WriteFile(out, "#endif", 1);
    return Finish(out, rep, {});
}

// fname is the rules header's name as the include line is to show it; it is not derived from
// RulesCpp, so the caller must pass the name that goes with the header it generates.
int CrearRulesCpp(const ProjectFiles& pro, const std::string& RulesCpp, const std::string& fname,
                  Reporter& rep) {
    std::vector<std::string> names;
    for (const std::string& e : pro.Engines) names.push_back(BaseName(e));
    TextOut out;
    if (int err = out.Open(RulesCpp)) return FailErr(rep, "Creation file error", err, RulesCpp);
    const std::string q(1, kQuote);
    EsqCap(out, RulesCpp);
    WriteFile(out, "#include " + q + fname + q, 1);
    WriteFile(out, "#include " + q + "ddecom.h" + q, 1);
    Return(out);
    WriteFile(out, "#define si 1", 1);
    WriteFile(out, "#define no 0", 1);
    Return(out);
    for (const char* line : {"//- Informacio del sistema en concret", "extern Informacio DDEinfo;",
                             "extern char *Items[];", "extern void put_box(char *);",
                             "extern char hora[20];", "extern int ActivatSB;"})
        WriteFile(out, line, 1);
    Return(out);
    WriteFile(out, "//- System Declaration", 1);
    // A system's base name becomes the name of a global object, so it has to be an identifier: a
    // first system with the base name Pump gives "Inference_Engine_1 Pump;".
    for (size_t i = 0; i < names.size(); ++i)
        WriteFile(out, "Inference_Engine_" + Num(int(i) + 1) + " " + names[i] + ";", 1);
    Return(out);
    WriteFile(out, "//- Extern Functions", 1);
    for (const std::string& ext : pro.Externs) {
        if (CopyExt(out, ext, rep) != 0) {
            Show(rep, "Error During Extern Copy");
            return -1;
        }
    }
    Return(out);
    // A section that fails has already reported why, so nothing is added here and the later
    // systems are not written.
    for (size_t i = 0; i < pro.Engines.size(); ++i)
        if (SystemSection(out, int(i) + 1, pro.Engines[i], rep) != 0) return -1;
    Return(out);
    Return(out);
    const std::string rule(45, '/');
    WriteFile(out, rule, 1);
    WriteFile(out, "//////////      VORN  Main       ////////////", 1);
    WriteFile(out, rule, 1);
    WriteFile(out, "void VORNmain()", 1);
    WriteFile(out, "{", 1);
    Bytes main;
    if (int err = ReadInput(pro.MainName, main))
        return FailErr(rep, "Main File Error", err, pro.MainName);
    // The main file holds statements and not a function: its text is copied unchanged between the
    // braces and becomes the body of VORNmain.
    WriteFile(out, AsText(main), 1);
    WriteFile(out, "}", 1);
    return Finish(out, rep, "Creation file error");
}

}  // namespace vs

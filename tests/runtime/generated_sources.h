// Writes the sources that the build generates for a project (the rules header
// and source, ddecom.h, ddecom.cpp, consts.h, VornApi.h) line for line as the
// build does, so that the runtime can be tested against them.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vorn_test {

// The settings of one DATAFACT, which RulesSource writes out as assignments. The type must be an
// enumerator of DATAFACTTYPE in consts.h: one of the built-in names or one listed in
// System::types.
struct Fact {
    std::string name, description, type = "DETECTION", units;
    double inf_limit = 0, sup_limit = 0, step = 0;
    double lowest = 0, low = 0, normal = 0, high = 0, highest = 0;
    int ident = 0;
};
// Becomes a declaration ahead of the facts' settings and a separate assignment of val after them.
struct Var {
    std::string name, type, val;
};
// val and pres are pasted as C++ expressions, so val may be 35 or DDEinfo.T. The text of pres also
// decides whether the entry is written at all.
struct Init {
    std::string name, val, pres;
};
// The has_ flags decide whether vars, inits and header are written; filling the member without
// setting its flag has no effect.
struct System {
    std::string name;
    std::vector<Fact> facts;
    std::vector<std::pair<std::string, std::string>> opposites;
    bool has_vars = false;
    std::vector<Var> vars;
    bool has_inits = false;
    std::vector<Init> inits;
    bool has_header = false;
    std::string header;
    std::string rules;
    std::vector<std::string> types;
};
// The position of a system gives its class number, counted from 1, and the position of an item
// gives its number in NewData, counted from 0. Reordering either list therefore changes the
// generated names or numbers.
struct Project {
    std::string base = "plant";
    std::vector<System> systems;
    // Needs at least one name, because the semicolon that ends the declaration is written with the
    // last one.
    std::vector<std::string> results;
    std::vector<std::string> externs;  // extern files' text
    std::string main;
    std::string dde_name = "PlantDDE";
    std::vector<std::pair<std::string, std::string>> items;  // name, type
    int history = 4;
};

// Adds a CR only before an LF that lacks one: "a\nb\r\n" becomes "a\r\nb\r\n". Text that already
// has CRLF line ends passes through unchanged, so converting twice does no harm.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Collects a file's text in memory. Line adds the CRLF itself, while Raw adds the text as it
// stands, so callers pass multi-line text from a Project through Crlf first.
class Out {
  public:
    void Line(const std::string& s = "") { text += s + "\r\n"; }
    void Raw(const std::string& s) { text += s; }
    std::string text;
};

// Keeps five significant digits and drops trailing zeros: 35 gives 35, 0.123456 gives 0.12346 and
// 1234567 gives 1.2346e+06.
inline std::string G(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.5g", v);
    return buf;
}

// Binary mode keeps the CRLF line ends as they are. A file that cannot be opened yields an empty
// string.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces an existing file. The directory has to exist, since opening a stream does not create
// it.
inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Pads the text to 46 columns, with an odd space going to the right: VornApi has 7 characters, so
// it gets 19 spaces before and 20 after. Text of 46 characters or more gets no padding and makes
// the line longer.
inline std::string Centred(const std::string& t) {
    size_t l = 0, r = 0;
    if (t.size() < 46) {
        l = (46 - t.size()) / 2;
        r = 46 - l - t.size();
    }
    return "//" + std::string(l, ' ') + t + std::string(r, ' ') + "//";
}

inline void Banner(Out& o, const std::string& base) {
    o.Line(std::string(51, '/'));
    o.Line(Centred(base));
    o.Line(std::string(51, '/'));
    o.Line(Centred("Code Create by VornStudio 2.0a"));
    o.Line(Centred("VORN runtime tests"));
    o.Line(Centred(""));
    o.Line(Centred(""));
    o.Line(std::string(51, '/'));
}

// A template without its last byte.
inline std::string Template(const std::string& vorn_dir, const char* name) {
    std::string t = ReadAll(vorn_dir + "/" + name);
    // An unreadable template arrives here empty, and pop_back on an empty string is undefined.
    if (!t.empty()) t.pop_back();
    return t;
}

// Declares one engine class per system and the shared results. Of the extern files only the
// #include lines go here; their code goes into RulesSource.
inline std::string RulesHeader(const Project& p) {
    Out o;
    Banner(o, p.base + "R");
    o.Line("#ifndef TAD_RULES");
    o.Line("#define TAD_RULES");
    o.Line();
    o.Line("#define FALSE\t0");
    o.Line("#define TRUE\t1");
    o.Line();
    o.Line();
    o.Line("#include <dos.h>");
    o.Line();
    o.Line();
    o.Line("#include \"consts.h\"");
    o.Line("#include \"shell.h\"");
    o.Line("#include \"datafact.h\"");
    o.Line("#include \"dfactres.h\"");
    o.Line("#include \"inf_eng.h\"");
    o.Line();
    for (const std::string& ext : p.externs) {
        // The search below ends each line at CRLF, so text with bare LFs has to be converted
        // first. An #include on an unterminated last line is taken up to the end of the text.
        std::string e = Crlf(ext);
        for (size_t at = e.find("#include"); at != std::string::npos;
             at = e.find("#include", at + 1)) {
            size_t end = e.find("\r\n", at);
            o.Line(e.substr(at, end == std::string::npos ? std::string::npos : end - at));
        }
    }
    o.Line();
    o.Line("class DATAFACT;");
    o.Line("class INFERENCE_ENGINE;");
    for (size_t n = 1; n <= p.systems.size(); ++n) {
        std::string k = std::to_string(n);
        o.Line("class Inference_Engine_" + k + ":public INFERENCE_ENGINE{");
        o.Line("\tpublic:");
        // The description, INF_1 for the first system, is the name under which the engine appears
        // in the runtime's messages.
        o.Line("\t\tInference_Engine_" + k + " () {sprintf (description, \"INF_" + k + "\");};");
        o.Line("\t\tint engine();");
        o.Line("};");
    }
    o.Line("///////////////    Declaracio del DATAFACTRESULT    ///////////////");
    o.Line("DATAFACTRESULT");
    for (size_t i = 0; i < p.results.size(); ++i)
        o.Line("\t\t\t" + p.results[i] + (i + 1 < p.results.size() ? "," : ";"));
    o.Line("#endif");
    return o.text;
}

// Writes the system objects, then the extern code, then one implementation per system and last
// VORNmain. The order matters to the compiler: extern functions may call put_box, declared above
// them, and VORNmain may use both the systems and the extern functions.
inline std::string RulesSource(const Project& p) {
    Out o;
    Banner(o, p.base + "R");
    o.Line("#include \"" + p.base + "R.h\"");
    o.Line("#include \"ddecom.h\"");
    o.Line();
    o.Line("#define si 1");
    o.Line("#define no 0");
    o.Line();
    o.Line("//- Informacio del sistema en concret");
    o.Line("extern Informacio DDEinfo;");
    o.Line("extern char *Items[];");
    o.Line("extern void put_box(char *);");
    o.Line("extern char hora[20];");
    o.Line("extern int ActivatSB;");
    o.Line();
    o.Line("//- System Declaration");
    for (size_t n = 1; n <= p.systems.size(); ++n)
        o.Line("Inference_Engine_" + std::to_string(n) + " " + p.systems[n - 1].name + ";");
    o.Line();
    o.Line("//- Extern Functions");
    for (const std::string& ext : p.externs) {
        std::string e = Crlf(ext);
        // Copies only what follows the line of the last #include, as RulesHeader has already taken
        // the include lines. An extern's own code must therefore stand after its last #include. A
        // text without any is copied whole.
        size_t last = e.rfind("#include");
        if (last == std::string::npos)
            o.Raw(e);
        else {
            size_t lf = e.find('\n', last);
            if (lf != std::string::npos) o.Raw(e.substr(lf));
        }
        o.Line();
    }
    o.Line();
    for (size_t n = 1; n <= p.systems.size(); ++n) {
        const System& s = p.systems[n - 1];
        o.Line("//- Systems Implementation");
        o.Line("Begin Inference_Engine_" + std::to_string(n) + " VsSystem");
        o.Line();
        o.Line();
        o.Line("\t//- Facts declaration");
        // The star belongs to PF alone: "static DATAFACT *PF, temp;" declares a pointer and an
        // object. Being static, the facts keep their state from one run of the engine to the next.
        std::string decl = "\tstatic DATAFACT *PF";
        for (const Fact& f : s.facts) decl += ", " + f.name;
        o.Line(decl + ";");
        if (s.has_vars)
            for (const Var& v : s.vars) {
                o.Line("\t//- Local Var Declaration");
                o.Line("\t" + v.type + " " + v.name + ";");
            }
        o.Line();
        o.Line();
        // Each of these begins with a line end and has none after it, so the CRLF written before
        // the next fact closes the last of them.
        for (const auto& op : s.opposites)
            o.Raw("\r\n\tset_opposites(" + op.first + ", " + op.second + ");");
        for (const Fact& f : s.facts) {
            const std::string& F = f.name;
            o.Raw("\r\n");
            o.Line("//- Datafact");
            // ident passes through G as well, so it stays a plain integer only up to five digits:
            // 123456 would come out as 1.2346e+05.
            o.Line("\t" + F + ".name = " + G(f.ident) + ";");
            o.Line("\t" + F + ".type = " + f.type + ";");
            o.Line("\tsprintf (" + F + ".description, \"" + f.description + "\");");
            o.Line("\tsprintf (" + F + ".fact_value.units, \"" + f.units + "\");");
            o.Line("\t" + F + ".fact_value.inf_limit = " + G(f.inf_limit) + ";");
            o.Line("\t" + F + ".fact_value.sup_limit = " + G(f.sup_limit) + ";");
            o.Line("\t" + F + ".fact_value.step_v = " + G(f.step) + ";");
            o.Line("\t" + F + ".fact_value.lowest = " + G(f.lowest) + ";");
            o.Line("\t" + F + ".fact_value.low = " + G(f.low) + ";");
            o.Line("\t" + F + ".fact_value.normal = " + G(f.normal) + ";");
            o.Line("\t" + F + ".fact_value.high = " + G(f.high) + ";");
            o.Line("\t" + F + ".fact_value.highest = " + G(f.highest) + ";");
        }
        o.Line();
        o.Line();
        if (s.has_vars) {
            o.Line("// - System Local Vars");
            for (const Var& v : s.vars) o.Line(v.name + "=" + v.val + ";");
            o.Line();
        }
        if (s.has_inits) {
            o.Line("//- Deduce Facts Values");
            for (const Init& i : s.inits) {
                // Judges pres by its first character, not by its value: FULL is written, while an
                // empty text, two spaces and 0.5 are all left out. Nothing is assigned or deduced
                // for an entry left out.
                if (i.pres.empty() || i.pres[0] == ' ' || i.pres[0] == '0') continue;
                // The cast binds to the first operand only, so a sum in val is converted from its
                // first term on.
                o.Line(i.name + ".assign((double)" + i.val + "," + i.pres + ");");
                o.Line("deduce(&" + i.name + ");");
                o.Line();
            }
            o.Line();
        }
        std::string rules = Crlf(s.rules);
        if (s.has_header) {
            std::string h = Crlf(s.header);
            // The first VsRules in the header is replaced by the rules; the 7 skipped below is the
            // length of that word. In a header without it the rules follow the whole header.
            size_t at = h.find("VsRules");
            if (at != std::string::npos) {
                o.Raw(h.substr(0, at) + rules);
                o.Line();
                o.Raw(h.substr(at + 7));
            } else {
                o.Line();
                o.Raw(h + rules);
                o.Line();
            }
        } else {
            o.Raw(rules);
            o.Line();
        }
        o.Line();
        o.Line();
        o.Line("EndSystem");
    }
    o.Line();
    o.Line();
    o.Line(std::string(45, '/'));
    o.Line("//////////      VORN  Main       ////////////");
    o.Line(std::string(45, '/'));
    o.Line("void VORNmain()");
    o.Line("{");
    o.Raw(Crlf(p.main));
    o.Line();
    o.Line("}");
    return o.text;
}

// Writes every generated source of the project: the rules files, ddecom.* and
// consts.h into project_dir, VornApi.h into vorn_dir (the runtime's directory).
inline void WriteGenerated(const Project& p, const std::string& project_dir,
                           const std::string& vorn_dir) {
    // The rules files carry the project's base name, plantR.h and plantR.cpp by default, while the
    // other files have fixed names. Projects generated side by side therefore need directories of
    // their own.
    WriteAll(project_dir + "/" + p.base + "R.h", RulesHeader(p));
    WriteAll(project_dir + "/" + p.base + "R.cpp", RulesSource(p));

    Out h, c;
    Banner(h, "ddecom");
    Banner(c, "ddecom");
    h.Raw(Template(vorn_dir, "ddecom1.dat"));
    c.Raw(Template(vorn_dir, "ddecom3.dat"));
    c.Line();
    c.Line("Informacio DDEinfo;//- La estructura informacio");
    c.Line("char *Items[]={");
    // The define is left open here and gets its number from the first Line after the loop: three
    // items give "#define numItems 3".
    h.Raw("#define numItems ");
    for (size_t i = 0; i < p.items.size(); ++i)
        c.Line("\"" + p.items[i].first + "\"" + (i + 1 < p.items.size() ? "," : ""));
    c.Line("};");
    h.Line(std::to_string(p.items.size()));
    h.Line("struct Informacio");
    h.Line("{");
    for (const auto& it : p.items) h.Line("\t" + it.second + " " + it.first + ";");
    h.Line("};");
    h.Raw(Template(vorn_dir, "ddecom2.dat"));
    c.Raw(Template(vorn_dir, "ddecom4.dat"));
    c.Line();
    c.Line("void NewData(int a,char Dat[])");
    c.Line("{");
    c.Line("switch(a)");
    c.Line("{");
    // The case number is the item's index in Items, so this loop, the one that fills Items and the
    // struct must all go through p.items in the same order.
    for (size_t i = 0; i < p.items.size(); ++i) {
        const std::string& n = p.items[i].first;
        const std::string& t = p.items[i].second;
        c.Line("\tcase " + std::to_string(i) + ":");
        if (t == "char")
            c.Line("strcpy(DDEinfo." + n + ",Dat);");
        else if (t == "float" || t == "double")
            c.Line("\t\tDDEinfo." + n + "=atof(Dat);");
        else if (t == "int")
            c.Line("\t\tDDEinfo." + n + "=atoi(Dat);");
        else if (t == "long")
            c.Line("\t\tDDEinfo." + n + "=atol(Dat);");
        else
            c.Raw("\t\tDDEinfo." + n);
        c.Line("\tbreak;");
    }
    c.Line("}");
    c.Line("}");
    WriteAll(project_dir + "/ddecom.h", h.text);
    WriteAll(project_dir + "/ddecom.cpp", c.text);

    Out k;
    Banner(k, "consts");
    k.Raw(Template(vorn_dir, "consts1.dat"));
    k.Line();
    k.Line("#define MAXNUMTICKS\t" + std::to_string(p.history) +
           "\t//Maxim Number of TICKS to Save in Variable History");
    k.Line();
    k.Raw(Template(vorn_dir, "consts2.dat"));
    k.Line();
    k.Line();
    std::vector<std::string> types;
    for (const System& s : p.systems) types.insert(types.end(), s.types.begin(), s.types.end());
    std::string list;
    for (size_t i = 0; i < types.size(); ++i) {
        bool later = false;
        // Keeps only the last occurrence of a type that several systems share, since a repeated
        // enumerator does not compile: A, B, A gives ",B,A".
        for (size_t j = i + 1; j < types.size(); ++j) later = later || types[j] == types[i];
        if (!later) list += "," + types[i];
    }
    // list brings its own leading comma, so the enum is also well formed when no system adds a
    // type.
    k.Raw("enum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION " + list + "};");
    k.Line();
    k.Line();
    k.Raw(Template(vorn_dir, "consts3.dat"));
    WriteAll(project_dir + "/consts.h", k.text);

    Out a;
    Banner(a, "VornApi");
    a.Line("#ifndef TAD_VSTPROJECT");
    a.Line("#define TAD_VSTPROJECT");
    // Must agree with the program's file name, which RuntimeBuild::Run also forms from api and the
    // base name.
    a.Line("char ApVs[255]={\"api" + p.base + "\"};");
    a.Line("char ItemVs[255]={\"" + p.dde_name + "\"};");
    a.Line("#endif");
    // Goes to the runtime's shared directory and replaces the file of the project generated
    // before, so a project should be compiled before the next one is generated.
    WriteAll(vorn_dir + "/VornApi.h", a.text);
}

}  // namespace vorn_test

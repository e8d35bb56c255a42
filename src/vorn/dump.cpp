#include <cstdio>
#include <cstring>
#include <string>

#include "core/fileio.h"
#include "core/reporter.h"
#include "core/json.h"
#include "core/paths.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"
#include "vorn/commands.h"

namespace vs {

namespace {

void DumpVrn(const vs::Bytes& b, vs::JsonOut& j) {
    vs::VrnFile f = vs::DecodeVrn(b);
    j.Object();
    j.Field("MainName", f.MainName);
    j.Key("EngineNames").Strs({std::begin(f.EngineNames), std::end(f.EngineNames)});
    j.Key("ExternFiles").Strs({std::begin(f.ExternFiles), std::end(f.ExternFiles)});
    j.Field("DDEName", f.DDEName);
    j.Field("ResAux", f.ResAux);
    j.Field("EngNum", f.EngNum);
    j.Field("ExtNum", f.ExtNum);
    j.Field("ResNum", f.ResNum);
    j.Field("DatHisLen", f.DatHisLen);
    j.Key("Results").Strs(f.Results);
    j.End();
}

void DumpNames(const vs::Bytes& b, vs::JsonOut& j) {
    j.Object();
    j.Key("Names").Strs(vs::ReadNameRecords(b));
    j.End();
}

void DumpDat(const vs::Dat& d, vs::JsonOut& j) {
    j.Object();
    j.Field("Name", d.Name);
    j.Field("Description", d.Description);
    j.Field("KnowType", d.KnowType);
    j.Field("Units", d.Units);
    j.FieldNum("inf_limit", d.inf_limit);
    j.FieldNum("sup_limit", d.sup_limit);
    j.FieldNum("Step", d.Step);
    j.FieldNum("lowest", d.lowest);
    j.FieldNum("low", d.low);
    j.FieldNum("normal", d.normal);
    j.FieldNum("high", d.high);
    j.FieldNum("highest", d.highest);
    j.Field("Interval", d.Interval);
    j.Field("Ident", d.Ident);
    j.End();
}

void DumpFac(const vs::Bytes& b, vs::JsonOut& j) {
    j.Object();
    j.Key("Facts").Array();
    for (const auto& d : vs::ReadDats(b)) DumpDat(d, j);
    j.End();
    j.End();
}

void DumpLse(const vs::Bytes& b, vs::JsonOut& j) {
    vs::LseFile f = vs::DecodeLse(b);
    j.Object();
    j.Field("KTypeName", f.KTypeName);
    j.Field("RuleName", f.RuleName);
    j.Field("RuleSizeName", f.RuleSizeName);
    j.Field("HeaderName", f.HeaderName);
    j.Field("VarName", f.VarName);
    j.Field("InitName", f.InitName);
    j.Field("KnowName", f.KnowName);
    j.Field("TypNum", f.TypNum);
    j.Field("DatNum", f.DatNum);
    j.Field("OppNum", f.OppNum);
    j.Key("Facts").Array();
    for (const auto& d : f.Facts) DumpDat(d, j);
    j.End();
    j.Key("Opposites").Strs(f.Opposites);
    j.End();
}

void DumpSiz(const vs::Bytes& b, vs::JsonOut& j) {
    j.Object();
    j.Key("Rules").Array();
    for (const auto& r : vs::ReadRuleIndex(b)) {
        j.Object();
        j.Field("size", r.size);
        j.Field("num", r.num);
        j.Field("name", r.name);
        j.Field("bor", r.bor);
        j.End();
    }
    j.End();
    j.End();
}

void DumpDde(const vs::Bytes& b, vs::JsonOut& j) {
    vs::DdeFile f = vs::DecodeDde(b);
    j.Object();
    j.Field("Name", f.Name);
    j.Key("Items").Array();
    for (const auto& i : f.Items) {
        j.Object();
        j.Field("DName", i.DName);
        j.Field("DType", i.DType);
        j.End();
    }
    j.End();
    j.End();
}

void DumpVar(const vs::Bytes& b, vs::JsonOut& j) {
    j.Object();
    j.Key("Vars").Array();
    for (const auto& v : vs::DecodeVars(b)) {
        j.Object();
        j.Field("Name", v.Name);
        j.Field("Type", v.Type);
        j.Field("Val", v.Val);
        j.End();
    }
    j.End();
    j.End();
}

void DumpIkw(const vs::Bytes& b, vs::JsonOut& j) {
    j.Object();
    j.Key("Facts").Array();
    for (const auto& k : vs::DecodeInits(b)) {
        j.Object();
        j.Field("K_Name", k.K_Name);
        j.Field("K_Val", k.K_Val);
        j.Field("Pres", k.Pres);
        j.End();
    }
    j.End();
    j.End();
}

struct Format {
    const char* ext;  // lower case, with its dot
    void (*dump)(const vs::Bytes&, vs::JsonOut&);
};

const Format kFormats[] = {
    {".vrn", DumpVrn}, {".aux", DumpNames}, {".siz", DumpSiz},   {".lse", DumpLse},
    {".fac", DumpFac}, {".typ", DumpNames}, {".rst", DumpNames}, {".tag", DumpNames},
    {".dde", DumpDde}, {".var", DumpVar},   {".ikw", DumpIkw},
};

// Only what the format can hold: a project or system file's head says how
// much more of it there is to read, whatever the file's size.
int ReadFormat(const std::string& file, const std::string& ext, vs::Bytes& b) {
    if (ext == ".vrn") return ReadVrnFile(file, b);
    if (ext == ".lse") return ReadLseFile(file, b);
    return vs::ReadWhole(file, b);
}

std::string LowerExt(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t sep = path.find_last_of("\\/");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    std::string e = path.substr(dot);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return e;
}

}  // namespace

int CmdDump(const Args& a) {
    if (a.size() != 1) {
        Fail("usage: vorn dump FILE");
        return 2;
    }
    const std::string& file = a[0];
    std::string ext = LowerExt(file);
    for (const auto& f : kFormats) {
        if (ext != f.ext) continue;
        vs::Bytes b;
        if (int err = ReadFormat(file, ext, b)) {
            Fail(file + ": " + vs::SystemErrText(err));
            return 1;
        }
        vs::JsonOut j;
        f.dump(b, j);
        std::fputs(j.str().c_str(), stdout);
        return 0;
    }
    Fail(file + ": no VORN file format for '" + ext + "'");
    return 1;
}

}  // namespace vs

// The plant project, written file by file into a scratch directory for the
// generator tests: two systems (boiler with facts, an opposite pair, local
// variables, initial facts and a header with the rules marker; pump with
// nothing but its rules), an extern file with two include lines, a results
// list, a main file, a DDE file, knowledge types and the runtime's templates.
// Its generated sources are the golden files in fixtures/generate.
#pragma once
#include <filesystem>
#include <string>

#include "codegen/rulesgen.h"
#include "core/dat.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "scratch_dir.h"

inline vs::Dat GenFact(const char* name, int32_t ident, const char* type, const char* desc,
                       const char* units, std::initializer_list<double> v) {
    return vs::MakeDat(name, ident, type, desc, units, v);
}

inline std::string GenFixture(const std::string& name) {
    vs::Bytes b = ReadBytes(std::string(VS_FIXTURES) + "/generate/" + name);
    return std::string(b.begin(), b.end());
}

inline std::string GenRead(const std::string& path) {
    vs::Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// Writes the plant project into d; the VORN Path is d/"vorn".
inline vs::ProjectFiles WritePlant(const ScratchDir& d) {
    std::filesystem::create_directories(d.Path("vorn"));
    vs::LseFile boiler;
    boiler.KTypeName = d.Path("boiler.typ");
    boiler.RuleName = d.Path("boiler.rul");
    boiler.RuleSizeName = d.Path("boiler.siz");
    boiler.HeaderName = d.Path("boiler.hdr");
    boiler.VarName = d.Path("boiler.var");
    boiler.InitName = d.Path("boiler.ikw");
    boiler.KnowName = d.Path("boiler.fac");
    boiler.TypNum = 2;
    boiler.Facts = {
        GenFact("Temp", 1, "DETECTION", "Water temperature", "C",
                {0, 120, 0.5, 10, 40, 80, 95, 110}),
        GenFact("Press", 123456, "Steam", "Steam pressure", "bar",
                {-1.5, 250000, 0.001, 1e-7, 2.25, 3.14159, 12.5, 99999.9}),
    };
    boiler.Opposites = {"Alarm\tSafe"};
    WriteBytes(d.Path("boiler.lse"), vs::EncodeLse(boiler));
    WriteText(boiler.RuleName, "Rule 1\r\nIf Temp > 90 Then\r\n\tAlarm\r\nEndIf\r\nEndRule 1\r\n");
    WriteText(boiler.HeaderName, "// boiler header\r\nint limit = 3;\r\nVsRules\r\nint after;\r\n");
    WriteBytes(boiler.VarName, vs::EncodeVars({{"count", "int", "0"}, {"ratio", "double", "1.5"}}));
    WriteBytes(boiler.InitName,
               vs::EncodeInits(
                   {{"Temp", "80", "HIGH"}, vs::NoInitialValue("Press"), {"Level", "2", "0"}}));
    WriteBytes(boiler.KTypeName, NameFile({"Steam", "Water"}));

    vs::LseFile pump;
    pump.KTypeName = d.Path("pump.typ");
    pump.RuleName = d.Path("pump.rul");
    WriteBytes(d.Path("pump.lse"), vs::EncodeLse(pump));
    WriteText(pump.RuleName, "Rule 1\r\nEndRule 1\r\n");
    WriteBytes(pump.KTypeName, NameFile({"Flow", "Steam"}));

    WriteText(d.Path("ext.cpp"),
              "#include <math.h>\r\n#include \"plant.h\"\r\ndouble Gain(double x)\r\n{\r\n"
              "\treturn 2 * x;\r\n}\r\n");
    WriteText(d.Path("main.cpp"), "\tboiler.engine();\r\n\tpump.engine();");
    WriteBytes(d.Path("plant.aux"), NameFile({"Alarm", "Safe"}));
    WriteBytes(d.Path("plant.dde"),
               vs::EncodeDde({"PlantLink", {{"T", "double"}, {"Nom", "char"}, {"Count", "int"}}}));
    const char* templates[][2] = {
        {"ddecom1.dat", "// ddecom1\r\n#ifndef TAD_DDECOM\r\n#define TAD_DDECOM\r\n\x1a"},
        {"ddecom2.dat", "void NewData(int a,char Dat[]);\r\n#endif\r\n\x1a"},
        {"ddecom3.dat", "// ddecom3\r\n#include <stdlib.h>\r\n#include \"ddecom.h\"\r\n\x1a"},
        {"ddecom4.dat", "// ddecom4\r\n\x1a"},
        {"consts1.dat", "#ifndef TAD_CONSTS\r\n#define TAD_CONSTS\r\n\x1a"},
        {"consts2.dat", "#define MAXFACTS\t100\r\n\x1a"},
        {"consts3.dat", "#endif\r\n\x1a"},
    };
    for (auto& t : templates) WriteText(d.Path("vorn/" + std::string(t[0])), t[1]);

    vs::ProjectFiles p;
    p.VORNName = d.Path("plant.vrn");
    p.MainName = d.Path("main.cpp");
    p.ResAux = d.Path("plant.aux");
    p.DDEName = d.Path("plant.dde");
    p.Engines = {d.Path("boiler.lse"), d.Path("pump.lse")};
    p.Externs = {d.Path("ext.cpp")};
    p.DatHisLen = 25;
    return p;
}

// The plant project's own file, naming what WritePlant wrote.
inline void WritePlantVrn(const vs::ProjectFiles& p) {
    vs::VrnFile f;
    f.MainName = p.MainName;
    for (size_t i = 0; i < p.Engines.size(); ++i) f.EngineNames[i + 1] = p.Engines[i];
    for (size_t i = 0; i < p.Externs.size(); ++i) f.ExternFiles[i + 1] = p.Externs[i];
    f.DDEName = p.DDEName;
    f.ResAux = p.ResAux;
    f.EngNum = int32_t(p.Engines.size());
    f.ExtNum = int32_t(p.Externs.size());
    f.DatHisLen = p.DatHisLen;
    WriteBytes(p.VORNName, vs::EncodeVrn(f));
}

// An open system over an in-memory list, in a fresh directory with a working
// directory "work" and its "temp", for the dialogs that edit the system.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "knowledge/ddefile.h"
#include "model/vssystems.h"
#include "scratch_dir.h"

// An open system, its working directory with "temp", and files beside it.
class SystemFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(d.Path("work/temp"));
        sys.Init();
        sys.NameSys(d.Path("boiler.lse"));
        ASSERT_EQ(sys.CreateSys(), 0);
        sys.EngineState = 1;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& s : rep.shown) t.push_back(s.text);
        return t;
    }
    void WriteDde(const std::string& name, std::initializer_list<const char*> items) const {
        vs::DdeFile f{"Plant", {}};
        for (const char* i : items) f.Items.push_back({i, "double"});
        WriteBytes(d.Path(name), vs::EncodeDde(f));
    }

    ScratchDir d;
    std::string work = d.Path("work");
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    vs::VSSYSTEMS sys{rep, host};
};

// The workbench started, with the knowledge dialogs driven by scripts and
// small helpers for the files they edit.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "core/dat.h"
#include "core/fixed.h"
#include "knowledge_driver.h"
#include "shell/win32/app.h"
#include "workbench.h"

class KnowledgeBench : public Workbench {
  protected:
    void SetUp() override {
        Workbench::SetUp();
        Start();
    }
    void TearDown() override {
        EXPECT_EQ(UndrivenDialogs(), std::vector<std::string>{});
        Workbench::TearDown();
    }

    static std::string AsText(const vs::Bytes& b) { return std::string(b.begin(), b.end()); }
    static vs::Bytes AsBytes(const std::string& s) { return vs::Bytes(s.begin(), s.end()); }
    void WriteNames(const std::string& name, const std::vector<std::string>& names) const {
        WriteFile(name, AsText(vs::WriteNameRecords(names)));
    }
    std::vector<std::string> Names(const std::string& name) const {
        return vs::ReadNameRecords(AsBytes(ReadFile(Path(name))));
    }
    bool Exists(const std::string& name) const {
        return GetFileAttributesA(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& s : shown) t.push_back(s.text);
        return t;
    }
    // An open system whose list window shows its sections.
    vs::VSSYSTEMS& OpenSystem() {
        vs::VSSYSTEMS& sys = Systems();
        sys.Init();
        sys.NameSys(Path("boiler.lse"));
        EXPECT_EQ(sys.CreateSys(), 0);
        sys.EngineState = 1;
        return sys;
    }
    // A file dialog as the user sees it: open or save, filters, title,
    // default extension and its prompts.
    static void ExpectAsked(const FileDlgRequest& got, const FileDlgRequest& want) {
        EXPECT_EQ(got.save, want.save);
        EXPECT_EQ(got.filters, want.filters);
        EXPECT_EQ(got.title, want.title);
        EXPECT_EQ(got.defExt, want.defExt);
        EXPECT_EQ(got.flags & (OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT), want.flags);
    }
    // Every DDE item file to read is asked for so.
    static FileDlgRequest DdeOpenDialog() {
        return {false,
                {{" DDE Files (*.dde)", "*.dde"}, {"All Files (*.*)", "*.*"}},
                "Open DDE File",
                ".dde",
                OFN_CREATEPROMPT};
    }
    vs::VSPROJECT& OpenProject() {
        vs::VSPROJECT& pro = Project();
        pro.Init();
        pro.NamePro(Path("plant.vrn"));
        EXPECT_EQ(pro.CreatePro(), 0);
        pro.VORNState = 1;
        return pro;
    }
};

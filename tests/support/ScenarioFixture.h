#pragma once

// Runs the real program headless on a script, with its data (and working folder) in a fresh temporary folder,
// and reads what it left in its preference store. CZ_APP_BINARY names the program.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

// One stored entry as SQLite holds it.
struct StoredEntry {
    std::string kind, type, text;
};

class ScenarioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "crayon-zoo-scenario-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path Path(const std::string& name) const { return m_dir / name; }

    // Runs the program on `script`, from the test's folder, so relative paths in the script land there.
    RunResult RunFile(const std::filesystem::path& script, const std::string& extraArgs = "") {
        std::string command = "cd '" + m_dir.string() + "' && '" + CZ_APP_BINARY +
                              "' --headless --data-dir '" + m_dir.string() + "' --script '" +
                              script.string() + "' " + extraArgs + " 2>&1";
        RunResult run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
        int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    // Writes `script` (every "OUT/" becoming the test's folder) and runs it.
    RunResult RunScript(std::string script, const std::string& extraArgs = "") {
        for (size_t at; (at = script.find("OUT/")) != std::string::npos;)
            script.replace(at, 4, m_dir.string() + "/");
        std::ofstream(Path("s.cz")) << script;
        return RunFile(Path("s.cz"), extraArgs);
    }

    std::optional<StoredEntry> Stored(const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<StoredEntry> entry;
        if (sqlite3_open_v2(Path("prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT kind, typeof(value), value FROM prefs WHERE key = ?", -1, &stmt,
                               nullptr);
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                auto text = [&](int i) {
                    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
                };
                entry = StoredEntry{text(0), text(1), text(2)};
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return entry;
    }

    std::filesystem::path m_dir;
};

// Settings files: what a run writes reads back to the same parameters and seed;
// a failing value is traced to the line that gave it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "output/ReadData.h"
#include "settings/GivenSettings.h"
#include "settings/SettingsFile.h"

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        ReadData();
    }
};

std::vector<std::string> AllSettingTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < kSettingRowCount; i++) texts.push_back(SettingText(kSettingRows[i]));
    return texts;
}

TEST_F(SettingsFileTest, WrittenFileReadsBackToTheSameParameters) {
    std::strcpy(gFile, "Night run 3");
    gMutationRate = 0.1 + 0.2;  // needs all 17 digits to read back
    gEnergyCostSensing = 1e-7;
    gRandomBlocks = 1;
    gSetBlocks = 40;
    gFileOut[1] = false;
    gMigrationSwitch = true;
    gSetResources[4] = 0;
    const std::vector<std::string> before = AllSettingTexts();
    const std::string text = SettingsFileText(4294967295u);

    ReadData();  // back to the defaults
    SettingsFile file;
    file.name = "saved.txt";
    std::string message;
    ASSERT_TRUE(ParseSettingsText(text, &file, &message)) << message;
    EXPECT_TRUE(file.seeded);
    EXPECT_EQ(file.seed, 4294967295u);
    EXPECT_EQ(file.values.size(), static_cast<size_t>(kSettingRowCount));
    GivenSettings source;
    source.given = file.values;
    const char* failure = nullptr;
    ASSERT_TRUE(CommitSettings(source, &failure)) << failure;
    // The graphics switch is the one setting a windowless source never takes.
    std::vector<std::string> after = AllSettingTexts();
    EXPECT_EQ(after[1], "off");
    after[1] = before[1];
    EXPECT_EQ(after, before);
    EXPECT_EQ(gMutationRate, 0.1 + 0.2);
    EXPECT_STREQ(gFile, "Night run 3");
}

TEST_F(SettingsFileTest, FailureNamesTheLineThatGaveTheValue) {
    SettingsFile file;
    file.name = "t.txt";
    std::string message;
    ASSERT_TRUE(ParseSettingsText("# a\r\nfSimEnd = 1\r\n\r\nnOutputStep = 20\r\nnRoduzuz=300\n",
                                  &file, &message))
        << message;
    EXPECT_EQ(file.lines.at("nOutputStep"), 4);
    EXPECT_EQ(file.values.at("nRoduzuz"), "300");
    const SettingRow* step = FindSettingRow("nOutputStep");
    EXPECT_EQ(FailureInFile(file, step, "M"), "t.txt:4: M");
    // Overridden elsewhere: the related stop time's line is named instead.
    EXPECT_EQ(FailureInFile(file, step, "M", {"nOutputStep"}), "t.txt:2: M");
    EXPECT_EQ(FailureInFile(file, step, "M", {"nOutputStep", "fSimEnd"}), "M");
    EXPECT_EQ(FailureInFile(file, FindSettingRow("fMutationRate"), "M"), "M");
    EXPECT_EQ(FailureInFile(file, nullptr, "M"), "M");
}

// The line a stopped run adds: read back to the exact step, given once, and
// refused with its line when it does not have its form.
TEST_F(SettingsFileTest, StoppedLineReadsBackToTheStep) {
    EXPECT_EQ(StoppedLine(3, 45000), "stopped = 3 450.00");
    EXPECT_EQ(StoppedLine(1, 7), "stopped = 1 0.07");
    SettingsFile file;
    file.name = "s.txt";
    std::string message;
    ASSERT_TRUE(ParseSettingsText("fSimEnd = 500\nseed = 4\nstopped = 3 450.00\n", &file, &message))
        << message;
    const RunLine* stopped = FindRunLine(file, kStoppedKey);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->line, 3);
    int replicate = 0, step = 0;
    ASSERT_TRUE(ParseStopped(stopped->value, &replicate, &step));
    EXPECT_EQ(replicate, 3);
    EXPECT_EQ(step, 45000);
    // 0.29 * 100 is 28.999... as a double: the step comes from the digits.
    ASSERT_TRUE(ParseStopped("1 0.29", &replicate, &step));
    EXPECT_EQ(step, 29);
    ASSERT_TRUE(ParseStopped("2 7", &replicate, &step));
    EXPECT_EQ(step, 700);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"stopped = 1 2.00\nstopped = 1 3.00\n", "s.txt:2: \"stopped\" given twice (first on line 1)"},
        {"stopped = 0 2.00\n", "s.txt:1: bad stopped line \"0 2.00\""},
        {"stopped = 1 0.00\n", "s.txt:1: bad stopped line \"1 0.00\""},
        {"stopped = 1 2.005\n", "s.txt:1: bad stopped line \"1 2.005\""},
        {"stopped = 1\n", "s.txt:1: bad stopped line \"1\""},
        {"stopped = 1 2 3\n", "s.txt:1: bad stopped line \"1 2 3\""},
        {"stopped = -1 2\n", "s.txt:1: bad stopped line \"-1 2\""},
        {"stopped = 1 -2\n", "s.txt:1: bad stopped line \"1 -2\""},
        {"stopped = 1 2.\n", "s.txt:1: bad stopped line \"1 2.\""},
        {"stopped = 1 1e3\n", "s.txt:1: bad stopped line \"1 1e3\""},
        {"Stopped = 1 2.00\n", "s.txt:1: unknown key \"Stopped\""},
    };
    for (const auto& c : bad) {
        SettingsFile other;
        other.name = "s.txt";
        EXPECT_FALSE(ParseSettingsText(c.text, &other, &message)) << c.text;
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.text;
    }
}

}  // namespace

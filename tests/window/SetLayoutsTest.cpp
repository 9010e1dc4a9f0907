// SPDX-License-Identifier: MIT
// The window against the stand-in of today's MAME with a listing of set
// layouts: a parent and its merged clone, a split clone, BIOS games with and
// without their BIOS, a game needing a device's ROMs, disk games with and
// without their disk. Which rows MAME is asked about, how each looks once
// its verdict is in, what its tool tip says, and what "Available only"
// counts.
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "LauncherFixture.h"

namespace jv::test {
namespace {

using Verify = StandInEmulator::Verify;

std::string machine(const std::string& name, const std::string& desc, const std::string& more,
                    const std::string& attributes = "") {
    return "\t<machine name=\"" + name + "\"" + attributes + ">\n\t\t<description>" + desc +
           "</description>\n\t\t<year>1990</year>\n\t\t<manufacturer>Vexa</manufacturer>\n" + more +
           "\t</machine>\n";
}

std::string rom(const std::string& file, const std::string& extra = "") {
    return "\t\t<rom name=\"" + file + "\" size=\"4096\" crc=\"00000001\"" + extra + "/>\n";
}

// In title order the rows are those of this listing as written; BIOS and
// device sets are no rows of their own.
const std::string kListing =
    "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n" +
    machine("vxpuck", "A Vexa Puck", rom("puck.1a")) +
    machine("vxpac", "B Vexa Pac (merged clone)", rom("puck.1a", " merge=\"puck.1a\""),
            " cloneof=\"vxpuck\" romof=\"vxpuck\"") +
    machine("vxpacs", "C Vexa Pac (split clone)",
            rom("pacs.1a") + rom("puck.1a", " merge=\"puck.1a\""),
            " cloneof=\"vxpuck\" romof=\"vxpuck\"") +
    machine("nvbios", "D Nova BIOS", rom("nvbios.rom"), " isbios=\"yes\"") +
    machine("nvfight", "E Nova Fight", rom("nvbios.rom", " merge=\"nvbios.rom\"") + rom("f.p1"),
            " romof=\"nvbios\"") +
    machine("nvbrawl", "F Nova Brawl", rom("nvbios2.rom", " merge=\"nvbios2.rom\"") + rom("b.p1"),
            " romof=\"nvbios2\"") +
    machine("nvbios2", "G Nova BIOS 2", rom("nvbios2.rom"), " isbios=\"yes\"") +
    machine("vxgal", "H Vexa Gal", rom("gal.1") + "\t\t<device_ref name=\"vxvoice\"/>\n") +
    machine("vxdisc", "I Vexa Disc",
            rom("disc.u1") +
                "\t\t<disk name=\"vxdisc\" sha1=\"0000000000000000000000000000000000000000\"/>\n") +
    machine(
        "vxdisk", "J Vexa Disk",
        rom("disk.u1") +
            "\t\t<disk name=\"vxdiskhd\" sha1=\"0000000000000000000000000000000000000001\"/>\n") +
    machine("vxmiss", "K Vexa Miss", rom("miss.1")) +
    machine("vxmissj", "L Vexa Miss (Japan)", rom("miss.1", " merge=\"miss.1\""),
            " cloneof=\"vxmiss\" romof=\"vxmiss\"") +
    machine("vxvoice", "Vexa Voice", rom("voice.bin"), " isdevice=\"yes\" runnable=\"no\"") +
    "</mame>\n";

class SetLayoutsTest : public LauncherFixture {
protected:
    SetLayoutsTest() {
        standIn.SetListing("-listxml", kListing);
        standIn.SetListing("-version", "0.251 (stand-in)\n");
        // vxpac, nvbios2, vxvoice, vxmiss and vxmissj have no archive of their own.
        for (const char* set :
             {"vxpuck", "vxpacs", "nvbios", "nvfight", "nvbrawl", "vxgal", "vxdisc", "vxdisk"})
            writeFile(arcade() + "/ROMS/" + set + ".zip", "PK");
        std::filesystem::create_directories(arcade() + "/ROMS/vxdisk");
        writeFile(arcade() + "/ROMS/vxdisk/vxdiskhd.chd", "MComprHD");
        for (const char* good : {"vxpuck", "vxpac", "nvbios", "nvfight", "vxgal", "vxdisk"})
            standIn.SetVerify(good, Verify::Good);
        standIn.SetVerify("vxpacs", Verify::Bad);
        standIn.SetVerify("nvbrawl", Verify::Bad);
    }

    struct Look {
        bool enabled, italic;
        std::string toolTip;
        bool operator==(const Look&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Look& look) {
        return out << (look.enabled ? "enabled" : "greyed") << (look.italic ? " italic" : "")
                   << " [" << look.toolTip << "]";
    }
    std::map<std::string, Look> looks(VaulterWindow* window) {
        std::map<std::string, Look> found;
        onWindow(window, [&] {
            for (int32 i = 0; i < window->list_view->CountItems(); ++i) {
                jv::RowView row = window->list_view->RowAt(i);
                found[window->romTable[static_cast<size_t>(i)].name] = {row.enabled, row.italic,
                                                                        std::string(row.toolTip)};
            }
        });
        return found;
    }
    // The looks once the verdicts are in: the bad split clone is the sign (a few seconds at most).
    std::map<std::string, Look> looksOnceVerified(VaulterWindow* window) {
        std::map<std::string, Look> found;
        for (int tries = 0; tries < 500; ++tries) {
            found = looks(window);
            if (found["vxpacs"].italic) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return found;
    }
};

TEST_F(SetLayoutsTest, EveryCandidateIsVerifiedAndEachRowSaysWhyInWords) {
    display.QueueAlertAnswer(1);  // build the catalogue
    captureStdout();
    VaulterWindow* window = open();
    capturedStdout();
    std::map<std::string, Look> verified = looksOnceVerified(window);
    const std::map<std::string, Look> expected{
        {"vxpuck", {true, false, ""}},
        {"vxpac", {true, false, ""}},  // present through its parent's archive
        {"vxpacs", {true, true, "MAME found 1 file missing or wrong: vxpacs.1a"}},
        {"nvfight", {true, false, ""}},
        {"nvbrawl", {false, false, "Needs the BIOS set nvbios2"}},
        {"vxgal", {true, false, ""}},  // MAME verifies it good without vxvoice.zip
        {"vxdisc", {false, false, "Needs the disk vxdisc.chd"}},
        {"vxdisk", {true, false, ""}},
        {"vxmiss", {false, false, "No vxmiss.zip in " + arcade() + "/ROMS"}},
        {"vxmissj", {false, false, "No vxmissj.zip or vxmiss.zip in " + arcade() + "/ROMS"}}};
    EXPECT_EQ(verified, expected);
    // The clone through its parent and the BIOS and device games too; never
    // the game without its disk.
    EXPECT_EQ(standIn.VerifyRuns(),
              std::vector<std::string>{"vxpuck vxpac vxpacs nvfight nvbrawl vxgal vxdisk"});

    user.Click(window, window->available_check);
    settle(window);
    std::string count;
    onWindow(window, [&] { count = window->status_view->Text(); });
    EXPECT_EQ(count, "5 of 10 games");
    captureStdout();
    close(window);
    capturedStdout();
}

}  // namespace
}  // namespace jv::test

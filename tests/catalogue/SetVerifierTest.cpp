// SPDX-License-Identifier: MIT
// The background verifier against the stand-in's -verifyroms: only the sets
// given, in batches, once per archive, at the lowest priority, and never
// while a game runs.
#include <CapturedOutput.h>
#include <StandInEmulator.h>
#include <catalogue/SetVerdicts.h>
#include <catalogue/SetVerifier.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace jv::test {
namespace {

using Verify = StandInEmulator::Verify;

class SetVerifierTest : public ::testing::Test {
protected:
    SetVerifierTest() {
        // Two letters are no real archive. The answers come from SetVerify, so a file here just
        // has to exist and have a size and a time that can change.
        for (const char* name : {"vxone", "vxtwo", "vxthree", "vxfour", "vxfive"})
            writeFile(archive(name), "PK");
        emulator.SetVerify("vxone", Verify::Good);
        emulator.SetVerify("vxtwo", Verify::Bad);
        // vxthree has no answer: not found, although its archive is there.
        emulator.SetVerify("vxfour", Verify::NoSuchSystem);
        emulator.SetVerify("vxfive", Verify::Good);
    }

    std::string archive(const std::string& name) const { return m_arcade / (name + ".zip"); }

    // Each set gets two places to look, and the .7z one is not created, so the verifier has to go
    // on to the second. The empty last member means that the set depends on no other set's
    // archive.
    std::vector<SetVerifier::Set> sets(const std::vector<std::string>& names) const {
        std::vector<SetVerifier::Set> result;
        for (const std::string& name : names)
            result.push_back({name, {m_arcade / (name + ".7z"), archive(name)}, {}});
        return result;
    }

    // The name given is a label for the remembered verdicts; the program in the folder stays the
    // same whichever label is used. The batch size of 2 decides the runs the tests count: five
    // sets make 2 + 2 + 1, three runs.
    SetVerifier::Options options(const std::string& emulatorName = "stand-in 1") const {
        SetVerifier::Options result;
        result.emulatorFolder = emulator.Folder();
        result.emulator = emulatorName;
        result.verdictsPath = m_settings / "VerifiedSets";
        result.batchSize = 2;
        return result;
    }

    // Every verdict handed over, by name; a second verdict on a set is a fault.
    std::map<std::string, VerifiedSet> verify(const std::vector<std::string>& names,
                                              const SetVerifier::Options& given) {
        std::map<std::string, VerifiedSet> delivered;
        std::mutex guard;
        // The callback may run on a thread of the verifier's, hence the lock around the map.
        // emplace returns false in its second member when the name is already there, which is how
        // a repeated verdict is caught.
        SetVerifier verifier(given, sets(names), [&](std::vector<SetVerifier::Verdict> verdicts) {
            std::lock_guard lock(guard);
            for (auto& verdict : verdicts)
                EXPECT_TRUE(delivered.emplace(verdict.name, verdict.verified).second)
                    << verdict.name;
        });
        verifier.WaitUntilDone();
        std::lock_guard lock(guard);
        return delivered;
    }

    // Drops the emulator's words, so that tests can compare outcomes without spelling out the
    // text.
    static std::map<std::string, SetVerdict> verdictsOf(
        const std::map<std::string, VerifiedSet>& delivered) {
        std::map<std::string, SetVerdict> result;
        for (const auto& [name, verified] : delivered) result[name] = verified.verdict;
        return result;
    }

    StandInEmulator emulator;
    TempFolder m_arcade, m_settings;
};

TEST_F(SetVerifierTest, VerifiesTheGivenSetsInBatchesAndRemembersEachOnce) {
    // vxfour is missing on purpose: a set the emulator does not know gets no verdict. vxthree,
    // which the emulator cannot find, does get one.
    const std::map<std::string, SetVerdict> expected{{"vxone", SetVerdict::Good},
                                                     {"vxtwo", SetVerdict::Bad},
                                                     {"vxthree", SetVerdict::Incomplete},
                                                     {"vxfive", SetVerdict::Good}};
    std::vector<std::string> names{"vxone",  "vxtwo", "vxthree", "vxfour", "vxfive",
                                   "vxgone",  // no archive: not present, never asked
                                   "vx*"};    // no set name: never asked
    std::map<std::string, VerifiedSet> first = verify(names, options());
    EXPECT_EQ(verdictsOf(first), expected);
    EXPECT_EQ(first["vxtwo"].words,
              "vxtwo      : vxtwo.1a (4096 bytes) - NOT FOUND\n"
              "romset vxtwo is bad");
    // vxgone and vx* are dropped before the batches are formed, so they leave no gaps: the five
    // names left make two pairs and a single.
    EXPECT_EQ(emulator.VerifyRuns(),
              (std::vector<std::string>{"vxone vxtwo", "vxthree vxfour", "vxfive"}));

    // A warm start asks only about the set MAME did not know.
    std::map<std::string, VerifiedSet> second = verify(names, options());
    // The whole verdicts are compared, words included. The remembered ones are thus handed to the
    // callback again, although the emulator is not asked about them.
    EXPECT_EQ(second, first);
    EXPECT_EQ(emulator.VerifyRuns().size(), 4u);
    EXPECT_EQ(emulator.VerifyRuns().back(), "vxfour");

    // A changed archive is verified again, and only it.
    writeFile(archive("vxtwo"), "PK, now whole");
    // The answer changes along with the archive, so a verdict wrongly taken from the file would
    // still say Bad. The archive also grows from 2 to 13 bytes, so its size differs even if its
    // time should not.
    emulator.SetVerify("vxtwo", Verify::Good);
    std::map<std::string, SetVerdict> mended = expected;
    mended["vxtwo"] = SetVerdict::Good;
    EXPECT_EQ(verdictsOf(verify(names, options())), mended);
    EXPECT_EQ(emulator.VerifyRuns().back(), "vxtwo vxfour");

    // Another emulator's verdicts count for nothing.
    size_t before = emulator.VerifyRuns().size();
    // Under the new label the five sets are asked about afresh, which costs three more runs.
    EXPECT_EQ(verdictsOf(verify(names, options("stand-in 2"))), mended);
    EXPECT_EQ(emulator.VerifyRuns().size(), before + 3);
}

TEST_F(SetVerifierTest, RunsAtTheLowestPriority) {
    verify({"vxone"}, options());
    // Nice 19, and scheduling policy 5, SCHED_IDLE.
    EXPECT_EQ(emulator.VerifyPriority(), "19 5");
}

TEST_F(SetVerifierTest, AVerdictHoldsWhileEveryArchiveItDependsOnIsUnchanged) {
    // vxclone is a merged clone, found only in its parent's archive; vxgame
    // takes ROMs from the BIOS set vxbios, not there at first.
    writeFile(archive("vxparent"), "PK");
    emulator.SetVerify("vxclone", Verify::Good);
    emulator.SetVerify("vxgame", Verify::Bad);
    std::vector<SetVerifier::Set> given{
        {"vxclone", {archive("vxclone")}, {{archive("vxparent")}}},
        {"vxgame", {archive("vxone")}, {{archive("vxbios")}}},
        {"vxnone", {archive("vxnone")}, {{archive("vxnoparent")}}},  // nowhere: never asked
    };
    // Each call makes a new verifier, so what one run knows of the last comes through the verdicts
    // file. Unlike verify(), this assigns into the map and does not notice a second verdict on a
    // set.
    auto run = [&] {
        std::map<std::string, SetVerdict> delivered;
        std::mutex guard;
        SetVerifier verifier(options(), given,
                             [&](const std::vector<SetVerifier::Verdict>& verdicts) {
                                 std::lock_guard lock(guard);
                                 for (auto& verdict : verdicts)
                                     delivered[verdict.name] = verdict.verified.verdict;
                             });
        verifier.WaitUntilDone();
        std::lock_guard lock(guard);
        return delivered;
    };
    const std::map<std::string, SetVerdict> expected{{"vxclone", SetVerdict::Good},
                                                     {"vxgame", SetVerdict::Bad}};
    EXPECT_EQ(run(), expected);
    // vxnone has neither an archive of its own nor its parent's, so it takes no place in the
    // batch. vxclone is asked about on the strength of its parent's archive.
    EXPECT_EQ(emulator.VerifyRuns(), std::vector<std::string>{"vxclone vxgame"});
    // Unchanged: nothing is asked again.
    EXPECT_EQ(run(), expected);
    EXPECT_EQ(emulator.VerifyRuns().size(), 1u);
    // The BIOS comes, and the parent changes: both verdicts go.
    writeFile(archive("vxbios"), "PK");
    emulator.SetVerify("vxgame", Verify::Good);
    // The changes come one at a time. Here the BIOS has appeared and the parent is untouched, so
    // vxgame is asked about alone and vxclone's verdict comes from the file.
    EXPECT_EQ(run(), (std::map<std::string, SetVerdict>{{"vxclone", SetVerdict::Good},
                                                        {"vxgame", SetVerdict::Good}}));
    EXPECT_EQ(emulator.VerifyRuns().back(), "vxgame");
    writeFile(archive("vxparent"), "PK, a newer dump");
    run();
    EXPECT_EQ(emulator.VerifyRuns().back(), "vxclone");
    EXPECT_EQ(emulator.VerifyRuns().size(), 3u);
}

TEST_F(SetVerifierTest, NothingIsAskedOfAnEmulatorThatCannotVerify) {
    SetVerifier::Options given = options();
    // The emulator is said to be unable to verify, so although both archives are there, no run is
    // made and no verdict is delivered.
    given.canVerify = [] { return false; };
    EXPECT_TRUE(verify({"vxone", "vxtwo"}, given).empty());
    EXPECT_TRUE(emulator.VerifyRuns().empty());
}

TEST_F(SetVerifierTest, AFailingEmulatorGivesNoVerdictAndIsNotAskedAgainThisRun) {
    emulator.SetVerify("vxone", Verify::Fails);
    jv::test::captureStderr();
    // Three sets would make two batches, but just the first is run. vxtwo has an answer set, yet
    // gets no verdict because it shared the failed batch, and vxthree's batch is not started.
    // verify() waits for the end, so the message is complete before stderr is read.
    std::map<std::string, VerifiedSet> delivered = verify({"vxone", "vxtwo", "vxthree"}, options());
    std::string err = jv::test::capturedStderr();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(emulator.VerifyRuns(), std::vector<std::string>{"vxone vxtwo"});
    EXPECT_EQ(err, "joyvault: mame -verifyroms did not finish; the sets stay unverified\n");
    // The failure is not stored as a verdict for any of the sets.
    EXPECT_EQ(SetVerdicts::Read(m_settings / "VerifiedSets", "stand-in 1").Count(), 0u);
}

TEST_F(SetVerifierTest, AGameStopsTheBatchUnderWayAndNoneStartsUntilItEnds) {
    // The hold has to be set before the verifier exists, as its first batch may start as soon as
    // it is made.
    emulator.HoldNextVerify();
    // The callback refers to these three, so they are declared before the verifier and destroyed
    // after it.
    std::mutex guard;
    std::vector<std::string> delivered;
    bool gameRunning = false;
    SetVerifier verifier(options(), sets({"vxone", "vxtwo", "vxfive"}),
                         [&](const std::vector<SetVerifier::Verdict>& verdicts) {
                             std::lock_guard lock(guard);
                             EXPECT_FALSE(gameRunning);
                             for (auto& verdict : verdicts) delivered.push_back(verdict.name);
                         });
    int held = emulator.HeldVerifyPid();
    // Without a batch under way the rest of the test would prove nothing.
    ASSERT_GT(held, 0);
    verifier.GameStarting();
    {
        std::lock_guard lock(guard);
        // Raised after GameStarting has returned: a verdict delivered during that call is no
        // fault, one delivered later is.
        gameRunning = true;
    }
    EXPECT_TRUE(processEnds(held));
    // The game plays a while; the verifier waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(emulator.VerifyRuns().size(), 1u);
    {
        std::lock_guard lock(guard);
        // Lowered before GameEnded is called, because verdicts may arrive from that moment on and
        // the callback would report them.
        gameRunning = false;
    }
    verifier.GameEnded();
    verifier.WaitUntilDone();
    // The stopped batch gave nothing and is asked again whole, so two batches take three runs,
    // while each name is still delivered once.
    EXPECT_EQ(emulator.VerifyRuns(),
              (std::vector<std::string>{"vxone vxtwo", "vxone vxtwo", "vxfive"}));
    std::lock_guard lock(guard);
    EXPECT_EQ(delivered, (std::vector<std::string>{"vxone", "vxtwo", "vxfive"}));
}

TEST_F(SetVerifierTest, StoppingTheVerifierEndsTheBatchUnderWay) {
    emulator.HoldNextVerify();
    // Declared outside the block because it is needed after the verifier is gone. Leaving the
    // block destroys the verifier, which has to end the held process without handing over a
    // verdict.
    int held = 0;
    {
        SetVerifier verifier(options(), sets({"vxone"}),
                             [](const std::vector<SetVerifier::Verdict>&) {
                                 ADD_FAILURE() << "a verdict from a stopped batch";
                             });
        held = emulator.HeldVerifyPid();
        ASSERT_GT(held, 0);
    }
    EXPECT_TRUE(processEnds(held));
}

}  // namespace
}  // namespace jv::test

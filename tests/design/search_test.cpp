// SPDX-License-Identifier: GPL-3.0-or-later
// The design search: every design it proposes covers the band when its six
// inputs are read back and figured again by the refined model, with the
// stray capacitance; a band nobody can cover says why.
#include "design/designtext.h"
#include "design/search.h"

#include "calc/loopform.h"
#include "physics/refined.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace quadrix::design
{
namespace
{

// Sets only the band and the capacitor; every other field keeps Request's defaults, which the
// tests below change one at a time.
Request Make(double lo, double hi, double cmax, double cmin)
{
    Request r;
    r.bandLoKHz = lo;
    r.bandHiKHz = hi;
    r.cmaxPF = cmax;
    r.cminPF = cmin;
    return r;
}

// The design as the refined estimates see it: its six inputs as field
// texts, read back by the refined model's own reader, the stray capacitance
// beside the capacitor.
struct Recheck {
    // Low and high ends of the tuned range and the self-resonance, all in kHz.
    double loKHz, hiKHz, selfKHz;
};
// Figures a design again apart from the search: its six texts go into a form, the refined reader
// reads them back, and the model is tuned at each capacitor end with the stray added; the largest
// capacitance gives the lowest frequency, so cmax gives loKHz.
Recheck FigureAgain(const Design &d, const Request &r)
{
    MemoryLoopForm form;
    const std::vector<std::string> texts = InputTexts(d.geometry, r.cmaxPF, r.cminPF);
    for (size_t i = 0; i < texts.size(); ++i)
        form.SetText(kInputFields[i], texts[i]);
    const std::optional<physics::RefinedInputs> in = physics::ReadRefinedInputs(form);
    // Texts the reader refuses give NaN, which fails every comparison the coverage test makes.
    if (!in)
        return {NAN, NAN, NAN};
    const physics::LoopModel model(in->loop);
    // The model gives self-resonance in Hz; dividing by 1000 puts it in kHz beside the band.
    return {model.Tune(in->cmaxPF + r.strayPF).frequencyKHz, model.Tune(in->cminPF + r.strayPF).frequencyKHz,
            model.SelfResonanceHz() / 1000};
}

struct Band {
    const char *name;
    double lo, hi;
};
struct Capacitor {
    double cmax, cmin;
};

class Coverage : public ::testing::TestWithParam<std::tuple<Band, Capacitor>>
{
};

TEST_P(Coverage, EveryDesignCoversTheBandWithTheMargin)
{
    const auto [band, cap] = GetParam();
    Request r = Make(band.lo, band.hi, cap.cmax, cap.cmin);
    // The claim holds for each design; two, and a dozen loops figured at
    // most, keep the test short (loops of many turns take a while).
    r.top = 2;
    r.maxEvaluations = 12;
    const Outcome o = Search(r);
    // A band and capacitor pair with no design must still say why: a shortfall other than None and
    // a non-empty English text.
    if (o.designs.empty()) {
        EXPECT_NE(o.shortfall, Shortfall::None);
        EXPECT_FALSE(ShortfallText(o, r, 1).empty());
        return;
    }
    EXPECT_EQ(o.shortfall, Shortfall::None);
    for (const Design &d : o.designs) {
        const Recheck again = FigureAgain(d, r);
        SCOPED_TRACE(InputTexts(d.geometry, r.cmaxPF, r.cminPF)[0] + " turns, edge " +
                     InputTexts(d.geometry, r.cmaxPF, r.cminPF)[1]);
        EXPECT_TRUE(d.covers);
        // With the 3 % margin, MW 530–1700 kHz must reach 514.1 kHz or lower and 1751 kHz or
        // higher, and its self-resonance must be at least 3400 kHz, twice the band top.
        EXPECT_LE(again.loKHz, band.lo * 0.97);
        EXPECT_GE(again.hiKHz, band.hi * 1.03);
        EXPECT_GE(again.selfKHz, 2 * band.hi);
        EXPECT_LE(d.geometry.edgeCm, r.maxEdgeCm);
        EXPECT_LE(d.refined.wireLengthM, r.maxWireM);
    }
    // The default ranking is the signal at mid-band, highest first.
    for (size_t i = 1; i < o.designs.size(); ++i)
        EXPECT_GE(o.designs[i - 1].signalMidM, o.designs[i].signalMidM);
}

// Names each case from the band and the whole-number capacitor values, for example MW_12_500.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Band, Capacitor>> &info)
{
    const Band &band = std::get<0>(info.param);
    const Capacitor &cap = std::get<1>(info.param);
    return std::string(band.name) + "_" + std::to_string(static_cast<int>(cap.cmin)) + "_" +
           std::to_string(static_cast<int>(cap.cmax));
}

// Nine cases: each of three bands against each of three capacitors.
INSTANTIATE_TEST_SUITE_P(
    Bands, Coverage,
    ::testing::Combine(::testing::Values(Band{"LW", 150, 285}, Band{"MW", 530, 1700}, Band{"Tropical", 2300, 5060}),
                       ::testing::Values(Capacitor{365, 10}, Capacitor{500, 12}, Capacitor{150, 7})),
    CaseName);

TEST(Search, FindsDesignsForEachBandWithItsUsualCapacitor)
{
    for (const Request &r : {Make(150, 285, 500, 12), Make(530, 1700, 500, 12), Make(2300, 5060, 150, 7)}) {
        Request q = r;
        q.top = 2;
        EXPECT_FALSE(Search(q).designs.empty()) << r.bandLoKHz << "–" << r.bandHiKHz;
    }
}

TEST(Search, TooNarrowACapacitorIsRefusedBeforeAnyLoopIsFigured)
{
    // With the 3 % margin the band needs (1751/514.1)², about 11.6, because frequency goes as the
    // inverse square root of capacitance; 365/120 is about 3.
    const Request r = Make(530, 1700, 365, 120); // ratio 3, the band needs 11.6
    const Outcome o = Search(r);
    EXPECT_EQ(o.shortfall, Shortfall::CapacitorRatio);
    // The ratio check comes before the screen, so no loop is evaluated.
    EXPECT_EQ(o.evaluations, 0);
    EXPECT_EQ(ShortfallText(o, r, 1),
              "The capacitor's range 120–365 pF cannot cover 530–1700 kHz with the 3 % margin even with nothing "
              "in parallel: that needs a capacitance ratio of 11.6, the capacitor has 3.");
}

TEST(Search, StrayCapacitanceAloneCanUseUpTheRange)
{
    Request r = Make(2300, 5060, 150, 7);
    r.strayPF = 30; // at most 25.1 pF may be in parallel
    // The search still runs so that the nearest loops, none of them covering, can be reported.
    const Outcome o = Search(r);
    EXPECT_TRUE(o.designs.empty());
    EXPECT_EQ(o.shortfall, Shortfall::Stray);
    const std::string text = ShortfallText(o, r, 1);
    EXPECT_EQ(text.rfind("The capacitor's range 7–150 pF cannot cover 2300–5060 kHz with the 3 % margin with "
                         "more than 25.1 pF in parallel, and the stray capacitance alone is 30 pF",
                         0),
              0u)
        << text;
    ASSERT_FALSE(o.nearest.empty());
    EXPECT_NE(text.find("; the best design reaches "), std::string::npos);
    EXPECT_FALSE(o.nearest.front().covers);
}

TEST(Search, LimitsThatAdmitNoLoopAreNamed)
{
    Request r = Make(150, 285, 365, 10);
    // An edge of 10 cm and 5 m of wire are too little for long wave; language 1 gives the English
    // text and 0 the Italian.
    r.maxEdgeCm = 10;
    r.maxWireM = 5;
    r.top = 2;
    const Outcome o = Search(r);
    EXPECT_TRUE(o.designs.empty());
    EXPECT_EQ(o.shortfall, Shortfall::Limits);
    EXPECT_EQ(ShortfallText(o, r, 1).rfind("No loop within the limits (edge up to 10 cm, wire up to 5 m)", 0), 0u);
    EXPECT_EQ(ShortfallText(o, r, 0).rfind("Nessun telaio entro i limiti (lato fino a 10 cm, filo fino a 5 m)", 0), 0u);
}

TEST(Search, RequestsThatCannotBeSearched)
{
    const struct {
        void (*change)(Request &);
        const char *starts;
    } cases[] = {
        {[](Request &r) { r.bandHiKHz = r.bandLoKHz; }, "The band"},
        {[](Request &r) { r.bandLoKHz = -1; }, "The band"},
        {[](Request &r) { r.cminPF = r.cmaxPF + 1; }, "The capacitor"},
        {[](Request &r) { r.cmaxPF = NAN; }, "The capacitor"},
        {[](Request &r) { r.strayPF = -1; }, "The stray"},
        {[](Request &r) { r.wiresMm.clear(); }, "At least one wire"},
        {[](Request &r) { r.wiresMm = {0}; }, "A wire diameter"},
        {[](Request &r) { r.maxEdgeCm = 0; }, "The largest edge"},
        {[](Request &r) { r.maxWireM = INFINITY; }, "The longest wire"},
        {[](Request &r) { r.marginPct = 50; }, "The margin"},
        {[](Request &r) { r.selfResonanceRatio = 0.5; }, "The self-resonance"},
        {[](Request &r) { r.top = 0; }, "The number of designs"},
    };
    // Each case breaks one field of a valid request; Search must return Invalid with a reason that
    // ShortfallText passes on unchanged, and the valid request checked below has an empty reason.
    for (const auto &c : cases) {
        Request r = Make(530, 1700, 500, 12);
        c.change(r);
        const Outcome o = Search(r);
        EXPECT_EQ(o.shortfall, Shortfall::Invalid);
        EXPECT_EQ(o.invalid.rfind(c.starts, 0), 0u) << o.invalid;
        EXPECT_EQ(ShortfallText(o, r, 1), o.invalid);
    }
    EXPECT_EQ(CheckRequest(Make(530, 1700, 500, 12)), "");
}

TEST(Search, MaxParallelCapacitance)
{
    // With no margin the band's frequency ratio 2 needs a capacitance ratio of 4; solving (400 +
    // C)/(10 + C) = 4 gives C = 120.
    Request r = Make(100, 200, 400, 10);
    r.marginPct = 0;
    EXPECT_DOUBLE_EQ(MaxParallelPF(r), 120); // (400 + C)/(10 + C) = 4
    r = Make(530, 1700, 365, 12);
    // With the default 3 % margin, 365/12 over 530–1700 kHz needs ratio 11.6: (365 + C)/(12 + C) =
    // 11.6 gives about 21.3 pF.
    EXPECT_NEAR(MaxParallelPF(r), 21.3, 0.05);
}

TEST(Search, ReportsEachDesignAsFoundAndItsProgress)
{
    Request r = Make(2300, 5060, 150, 7);
    r.top = 3;
    int found = 0, last = -1, calls = 0;
    bool monotonic = true;
    Observer observer;
    observer.found = [&](const Design &d) {
        EXPECT_TRUE(d.covers);
        ++found;
    };
    // Progress must never go back or beyond total; the last value equals the evaluations, and
    // there is one call more than there are evaluations.
    observer.progress = [&](int done, int total) {
        monotonic = monotonic && done >= last && done <= total;
        last = done;
        ++calls;
    };
    const Outcome o = Search(r, observer);
    // found may report designs that do not stay among the final three, so it can exceed the final
    // count.
    EXPECT_GE(found, static_cast<int>(o.designs.size()));
    EXPECT_EQ(last, o.evaluations);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(calls, o.evaluations + 1);
}

// The opening loop is figured while the closed-form screen runs, so the
// first design is reported before the screen ends, whatever the threads.
TEST(Search, TheFirstDesignComesBeforeTheScreenEnds)
{
    // With one or two threads and a single evaluation, the found event must come before screened.
    for (int threads : {1, 2}) {
        Request r = Make(530, 1700, 500, 12);
        r.threads = threads;
        r.maxEvaluations = 1;
        std::vector<std::string> events;
        Observer observer;
        observer.found = [&](const Design &) { events.push_back("found"); };
        observer.screened = [&](int candidates) {
            EXPECT_GT(candidates, 0);
            events.push_back("screened");
        };
        const Outcome o = Search(r, observer);
        EXPECT_EQ(events, (std::vector<std::string>{"found", "screened"})) << threads;
        EXPECT_EQ(o.evaluations, 1);
        ASSERT_EQ(o.designs.size(), 1u);
        EXPECT_TRUE(o.designs[0].covers);
    }
}

TEST(Search, CancelStopsAfterTheLoopsInHand)
{
    // Cancel set before the search starts: it ends as Cancelled without evaluating a loop.
    std::atomic<bool> cancel{true};
    Observer observer;
    observer.cancel = &cancel;
    Outcome o = Search(Make(530, 1700, 500, 12), observer);
    EXPECT_EQ(o.shortfall, Shortfall::Cancelled);
    EXPECT_EQ(o.evaluations, 0);

    cancel = false;
    int done = 0, atFound = -1;
    observer.progress = [&](int d, int) { done = d; };
    // Cancels from inside the first found, remembering how many loops were done then; the search
    // may finish what it holds but must not start more, so evaluations stay within one of that
    // count.
    observer.found = [&](const Design &) {
        if (atFound < 0)
            atFound = done;
        cancel = true;
    };
    Request r = Make(2300, 5060, 150, 7);
    r.threads = 1;
    o = Search(r, observer);
    EXPECT_EQ(o.shortfall, Shortfall::Cancelled);
    // The pair of loops in hand is finished, no more is started.
    EXPECT_GE(o.designs.size(), 1u);
    ASSERT_GE(atFound, 1);
    EXPECT_LE(o.evaluations, atFound + 1);
}

TEST(Search, RankingRules)
{
    for (Ranking ranking : {Ranking::ShortestWire, Ranking::SmallestEdge, Ranking::SignalLeast}) {
        Request r = Make(2300, 5060, 150, 7);
        r.ranking = ranking;
        r.top = 2;
        // Four evaluations keep each ranking short while still giving at least two designs to
        // compare.
        r.maxEvaluations = 4;
        const Outcome o = Search(r);
        ASSERT_GE(o.designs.size(), 2u) << RankingKey(ranking);
        for (size_t i = 1; i < o.designs.size(); ++i)
            EXPECT_FALSE(RanksBefore(o.designs[i], o.designs[i - 1], ranking)) << RankingKey(ranking);
    }
}

TEST(Search, TheSameRequestGivesTheSameDesignsWhateverTheThreads)
{
    Request r = Make(2300, 5060, 150, 7);
    r.top = 4;
    r.threads = 1;
    const Outcome one = Search(r);
    r.threads = 2;
    const Outcome three = Search(r);
    // Threading must not change the result: the same geometries in the same order, compared as
    // their input texts.
    ASSERT_EQ(one.designs.size(), three.designs.size());
    for (size_t i = 0; i < one.designs.size(); ++i)
        EXPECT_EQ(InputTexts(one.designs[i].geometry, 150, 7), InputTexts(three.designs[i].geometry, 150, 7));
}

} // namespace
} // namespace quadrix::design

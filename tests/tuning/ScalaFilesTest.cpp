/*
 * Reads real Scala files from the test data directory and checks both the parsed scale and the
 * pitches a tuning table derives from it. A row of expected numbers drives the first test: the
 * file goes through readFile into a ScaleDefinition, whose tones are compared, and that definition
 * then goes into a TuningTable with a default KeyMap, whose keys are compared in Hz. The second
 * test looks at parsing details that the numeric rows do not cover, such as kept text, line
 * numbers and tone kinds.
 */
#include "tuning/ScaleText.h"
#include "tuning/TuningTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Tunings;

namespace
{
// Expected values worked out from each file's tones: cents of a ratio n/d are
// 1200 * log2(n/d); under the default mapping key 60 + j sounds at 261.6255653 Hz times
// 2^(cents of degree j / 1200), whole periods added for j beyond the note count.
struct ScalaFile
{
    const char* file;
    // Counts the tones listed in the file. The starting 1/1 is not listed, so degree 0 is implied
    // and the last tone is the period.
    int noteCount;
    double firstCents;
    // Cents of the last tone, the distance after which the scale repeats. It need not be an
    // octave: 498.045 is a 4/3, so key 63 of a three-note scale sounds at 261.6255653 * 4/3 =
    // 348.8340871 Hz.
    double periodCents;
    double key61Hz;
    double keyOnePeriodUpHz; // key 60 + noteCount
    // One degree below the middle note, which is the last tone before the period, lowered by one
    // period. For edo-05 that is 960 - 1200 = -240 cents, giving 227.7582832 Hz.
    double key59Hz;
    // Seven degrees up, which wraps in scales of fewer than seven notes. In edo-05 it is one
    // period plus degree 2, 1200 + 480 = 1680 cents, so 690.4340061 Hz. In a seven-note scale it
    // equals the key one period up.
    double key67Hz;
};

const ScalaFile files[] = {
    { "376_D3.scl", 3, 166.4475249979, 498.0449991346, 288.0281453, 348.8340871, 227.5004916, 512.0500361 },
    { "505_M13.scl", 3, 21.2424020802, 498.0449991346, 264.8555106, 348.8340871, 201.1246533, 470.8542410 },
    { "CD08_02_Egypt.scl", 8, 182.2676770000, 1200.0000000000, 290.6722315, 523.2511306, 230.7915130, 461.5830260 },
    { "CD14_12_Algeria.scl", 7, 298.1224430000, 1200.0000000000, 310.7897434, 523.2511306, 233.1651788, 523.2511306 },
    { "CD16_18_Morocco.scl", 6, 213.1466920000, 1200.0000000000, 295.9032961, 523.2511306, 232.3290073, 591.8065922 },
    { "Georgia_GCH-ID_008_Top.scl", 9, 222.0000000000, 1615.0000000000, 297.4203833, 664.9919411, 238.2545100, 546.1019054 },
    { "Ghana_Tomora_Mesengo.scl", 7, 230.0000000000, 1200.0000000000, 298.7979376, 523.2511306, 236.4721348, 523.2511306 },
    { "Thailand_Xylophone_09.scl", 7, 188.0000000000, 1205.0000000000, 291.6362772, 524.7645235, 236.0627146, 524.7645235 },
    { "United_Kingdom_Bagpipe_05.scl", 7, 204.0000000000, 1200.0000000000, 294.3440621, 523.2511306, 235.3819224, 523.2511306 },
    { "dodek.scl", 12, 111.7312852698, 1200.0000000000, 279.0672697, 523.2511306, 245.2739675, 392.4383480 },
    { "edo-01.scl", 1, 1200.0000000000, 1200.0000000000, 523.2511306, 523.2511306, 130.8127827, 33488.0723585 },
    { "edo-05.scl", 5, 240.0000000000, 1200.0000000000, 300.5288565, 523.2511306, 227.7582832, 690.4340061 },
    { "edo-12.scl", 12, 100.0000000000, 1200.0000000000, 277.1826310, 523.2511306, 246.9416506, 391.9954360 },
    { "edo-19.scl", 19, 63.1578950000, 1200.0000000000, 271.3462748, 523.2511306, 252.2530905, 337.7426974 },
    { "edo-20.scl", 20, 60.0000000000, 1200.0000000000, 270.8517709, 523.2511306, 252.7136381, 333.4576446 },
    { "edo-31.scl", 31, 38.7096770000, 1200.0000000000, 267.5412949, 523.2511306, 255.8406412, 305.9529851 },
    { "edo-51.scl", 51, 23.5294120000, 1200.0000000000, 265.2056235, 523.2511306, 258.0938350, 287.7385311 },
    { "edo-54.scl", 54, 22.2222220000, 1200.0000000000, 265.0054522, 523.2511306, 258.2887855, 286.2217197 },
    { "edo-72.scl", 72, 16.6666670000, 1200.0000000000, 264.1564090, 523.2511306, 259.1189693, 279.8639664 },
    { "fractal-03-day-for-night.scl", 14, 315.6412870006, 2786.3137138648, 313.9506784, 1308.1278265, 235.4630088, 627.9013567 },
    { "fractal-09-durationplex.scl", 128, 318.2121775106, 34775.3931487798, 314.4172429, 138476864196.7500305, 233.5311888, 767.3451452 },
    { "levy-10-abhogi.scl", 5, 197.0000000000, 1200.0000000000, 293.1563263, 523.2511306, 219.2388578, 620.4594202 },
    { "ra2.scl", 7, 193.5483870968, 1200.0000000000, 292.5724341, 523.2511306, 239.2420966, 523.2511306 },
    { "sternbrocot4.scl", 16, 315.6412870006, 1200.0000000000, 313.9506784, 523.2511306, 235.4630088, 373.7508076 },
    { "trikelismic102.scl", 102, 15.0943400000, 1200.0000000000, 263.9166079, 523.2511306, 259.3544111, 274.4771239 },
    { "xen09-wilson-marwa-17b-05.scl", 7, 386.3137138648, 1200.0000000000, 327.0319566, 523.2511306, 252.2817951, 523.2511306 },
    { "xen12-wilson-23-repeated-2.scl", 20, 92.1787164610, 1200.0000000000, 275.9332134, 523.2511306, 257.5376658, 343.3835545 },
    { "xen12-wilson-40-5C2-dekany-01.scl", 10, 235.6766553642, 1200.0000000000, 299.7792936, 523.2511306, 239.8234349, 436.0426088 },
    { "xen12-wilson-40-5C2-dekany-05.scl", 10, 84.4671934697, 1200.0000000000, 274.7068436, 523.2511306, 239.8234349, 431.6821827 },
    { "xen12-wilson-40-5C3-dekany-04.scl", 10, 165.0042284999, 1200.0000000000, 287.7881218, 523.2511306, 235.4630088, 411.1258883 },
    { "xen14-mclaren-nonoctave-e-pi.scl", 1, 85.6411430000, 85.6411430000, 274.8931854, 274.8931854, 248.9983021, 369.8850159 },
    { "xen15-chalmers-triadic-diamond-7-6.scl", 7, 266.8709056037, 1200.0000000000, 305.2298262, 523.2511306, 224.2504845, 523.2511306 },
    { "xen15-chalmers-triadic-reversed-diamond-14-11.scl", 7, 80.5370350302, 1200.0000000000, 274.0839256, 523.2511306, 249.7334942, 523.2511306 },
    { "xen15-gilson-generalized-just-2.scl", 9, 231.1740935309, 1200.0000000000, 299.0006461, 523.2511306, 245.2739675, 467.1885095 },
    { "xen16-hero-lambdoma-16.scl", 158, 111.7312852698, 9600.0000000000, 279.0672697, 66976.1447170, 245.2739675, 465.1121161 },
    { "xen16-mclaren-carlos-alpha.scl", 1, 78.0000000000, 78.0000000000, 273.6825637, 273.6825637, 250.0997341, 358.6318263 },
    { "xen18-erlich-doublewide-18.scl", 18, 54.6400000000, 1198.5600000000, 270.0144951, 522.8160835, 253.4972665, 347.2168248 },
    { "xen18-erlich-hanson-07.scl", 7, 249.0800000000, 1200.2900000000, 302.1092151, 523.3387880, 226.5668606, 523.3387880 },
    { "xen18-erlich-nautilus-43.scl", 43, 41.0800000000, 1202.6600000000, 267.9078505, 524.0557115, 255.4905961, 294.8579699 },
    { "xen18-erlich-ripple-12.scl", 12, 101.9900000000, 1203.3200000000, 277.5014270, 524.2555358, 246.6579619, 390.4971062 },
};

ScaleDefinition readFile (const std::string& name)
{
    // Binary mode hands the file's own line ends to the reader; text mode would translate them on
    // some platforms.
    std::ifstream in (std::string (KOVRA_TESTDATA_DIR) + "/scala/" + name, std::ios::binary);
    // A non-fatal check, because GoogleTest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE (in.is_open()) << name;
    return scaleFromStream (in);
}
} // namespace

TEST (ScalaFiles, ReadWithTheirNotesAndPeriods)
{
    // Pins the number of rows, since a row lost from the table would otherwise just shorten the
    // loop and still pass.
    EXPECT_EQ (std::size (files), 40u);
    for (const auto& f : files)
    {
        SCOPED_TRACE (f.file);
        const ScaleDefinition s = readFile (f.file);
        EXPECT_EQ (s.name, f.file); // every file names itself in its first comment
        EXPECT_EQ (s.noteCount, f.noteCount);
        // Fatal, because front() and back() below are undefined on an empty vector. A failure here
        // ends the whole test, so the files after this one are not checked.
        ASSERT_EQ (s.steps.size(), static_cast<size_t> (f.noteCount));
        EXPECT_NEAR (s.steps.front().cents, f.firstCents, 1e-9);
        EXPECT_NEAR (s.steps.back().cents, f.periodCents, 1e-9);
        for (const auto& step : s.steps)
            ASSERT_DOUBLE_EQ (step.value, step.cents / 1200.0 + 1.0);

        const TuningTable t (s, KeyMap());
        // Table index 0 is key -256, hence the offset of 256. Frequencies are stored relative to
        // key 0, so the factor 8.1757989 Hz turns them into Hz: key 60 holds 32, and 32 *
        // 8.1757989 = 261.6256.
        const auto hz = [&] (int key) { return t.frequency[static_cast<size_t> (key + 256)] * 8.17579891564371; };
        EXPECT_NEAR (hz (60), 261.6255653, 1e-7);
        // The tolerance scales with the expected value, because the table spans a huge range:
        // fractal-09-durationplex reaches about 1.4e11 Hz one period up, where a fixed tolerance
        // of 1e-7 would be finer than a double can resolve.
        EXPECT_NEAR (hz (61), f.key61Hz, 1e-9 * f.key61Hz);
        EXPECT_NEAR (hz (60 + f.noteCount), f.keyOnePeriodUpHz, 1e-9 * f.keyOnePeriodUpHz);
        EXPECT_NEAR (hz (59), f.key59Hz, 1e-9 * f.key59Hz);
        EXPECT_NEAR (hz (67), f.key67Hz, 1e-9 * f.key67Hz);
        // Index 316 is key 60 (60 + 256). The remainder covers one-note scales, where key 61 is
        // already degree 0 of the next period: 1 % 1 = 0.
        EXPECT_EQ (t.scalePosition[316 + 1], 1 % f.noteCount);
        // The largest scale here has 158 notes, giving index 474 of 512. A file with more than 195
        // notes would read past the end of the table, here and in the frequency check one period
        // up.
        EXPECT_EQ (t.scalePosition[316 + f.noteCount], 0);
    }
}

TEST (ScalaFiles, DetailsOfSomeFiles)
{
    // Inline comments after tones, a description with trailing blanks, no blank before the
    // count, a whole number as the last tone, a 158-note scale, a 1-note non-octave scale.
    const ScaleDefinition edo12 = readFile ("edo-12.scl");
    EXPECT_EQ (edo12.description, "12 equal divisions of the octave");
    // The tone's text is kept whole, with its leading blank and the inline comment. The doubled
    // backslash is a C++ escape for a single one in the file.
    EXPECT_EQ (edo12.steps[0].text, " 100.0  !  1\\12");
    // Line numbers start at 1 and count comment lines too, so they match what an editor shows.
    EXPECT_EQ (edo12.steps[0].lineNumber, 6);

    const ScaleDefinition dodek = readFile ("dodek.scl");
    // The trailing blanks in this literal are part of the expected value: the reader does not trim
    // descriptions, though it does trim names.
    EXPECT_EQ (dodek.description, "Sault Dodekaphonic                                               ");
    // Kind 1 marks a ratio and kind 0 a value in cents. A whole number without a slash is a ratio
    // over 1, so the octave is read as 2/1.
    EXPECT_EQ (dodek.steps.back().kind, 1);
    EXPECT_EQ (dodek.steps.back().ratioNumerator, 2);
    EXPECT_EQ (dodek.steps.back().ratioDenominator, 1);

    const ScaleDefinition ra2 = readFile ("ra2.scl");
    EXPECT_EQ (ra2.description, "random 2");
    EXPECT_EQ (ra2.steps[0].lineNumber, 5);

    const ScaleDefinition hero = readFile ("xen16-hero-lambdoma-16.scl");
    EXPECT_EQ (hero.noteCount, 158);

    const ScaleDefinition ePi = readFile ("xen14-mclaren-nonoctave-e-pi.scl");
    EXPECT_EQ (ePi.noteCount, 1);
    EXPECT_EQ (ePi.steps[0].kind, 0);
    EXPECT_DOUBLE_EQ (ePi.steps[0].cents, 85.641143);

    const ScaleDefinition levy = readFile ("levy-10-abhogi.scl");
    // Bytes outside ASCII must pass through unchanged. The flat sign in this literal matches the
    // file's bytes when the compiler encodes narrow strings as UTF-8.
    EXPECT_EQ (levy.steps[1].text, " 295.0  ! Ga\u266d");
}

/*
 * Checks a static table of 80 picture records, text by text, and the small helpers used to read
 * and judge those texts. The fixture calls Init before each of its tests, because the table is
 * shared state that some tests clear or extend. Records are reached through GetData, mostly by way
 * of Row, and the texts then pass through a label check, a UTF-8 check, a paragraph check and
 * phrase searches. Labels and phrases are compared byte for byte, so a changed blank in the table
 * needs the same change here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/drawings/CrayonColoringTbl.h"

namespace {

// Sizes kNames and bounds the loops over the table. An initializer list longer than this does not
// compile, but a shorter one does and leaves null names at its end.
constexpr int kRowCount = 80;

// The tests share one static table, so what one of them does to m_List would reach the next
// without the Init in SetUp. That is why a test may clear or extend the table and leave it that
// way.
class CrayonColoringTblTest : public ::testing::Test {
protected:
    void SetUp() override { CrayonColoringTbl::Init(); }
};

// Turns a null from GetData into an exception, since ASSERT macros cannot be used in a function
// that returns a value. GoogleTest reports the exception as a failure of the running test instead
// of a crash on a null pointer. Fetch the row again after Insert, clear or Init rather than
// keeping the reference.
const CCData& Row(int nIdx) {
    const CCData* data = CrayonColoringTbl::GetData(nIdx);
    if (data == nullptr) throw std::out_of_range("no row " + std::to_string(nIdx));
    return *data;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr cuts at the end of the text, so a text shorter than the prefix compares unequal and
    // does not throw: "ab" against "abc" gives false.
    return text.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size is compared first because the subtraction is unsigned: for a text shorter than the
    // suffix it would wrap to a huge position and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Cuts at each pair of line breaks and keeps empty parts, so n separators always give n + 1 parts.
// "a\n\n\n\nb" gives "a", "" and "b", while three breaks in a row leave the third at the front of
// the next part. An empty text gives one empty part.
std::vector<std::string> SplitParagraphs(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // The text after the last separator has no separator of its own, so the loop does not reach
    // it. With no separator at all this is the whole text.
    parts.push_back(text.substr(start));
    return parts;
}

// Decodes UTF-8 and reports the first code point that is neither printable ASCII, a line break nor a
// Hangul syllable; -1 when every one is allowed.
int64_t FirstForeignCodePoint(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xxxxxxx is one byte, 110xxxxx two,
        // 1110xxxx three and 11110xxx four. A continuation byte, 10xxxxxx, matches none of these
        // and gives 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // A malformed or cut-off sequence is reported by its first byte. That byte is at least
        // 0x80 here, so it cannot be confused with the -1 for a clean text. The length test also
        // keeps the loop below from reading past the end.
        if (length == 0 || i + length > text.size()) return lead;
        // The mask drops the length bits of the first byte: for three bytes 0x7F >> 3 is 0x0F,
        // which keeps the low four bits.
        int64_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return lead;
            // Each continuation byte adds six bits. For E3 84 B1 the value goes from 0x3 to 0xC4
            // and then to 0x3131.
            cp = (cp << 6) | (next & 0x3F);
        }
        // 0x7E is the tilde, the last printable ASCII character. Tab, carriage return and delete
        // fall outside and are reported.
        const bool ascii = cp == '\n' || (cp >= 0x20 && cp <= 0x7E);
        // The range of the precomposed syllables. Single consonants and vowels have code points
        // elsewhere, so a half-typed syllable is caught.
        const bool hangul = cp >= 0xAC00 && cp <= 0xD7A3;
        if (!ascii && !hangul) return cp;
        i += length;
    }
    return -1;
}

// The expected name and bracketed nickname of one row. There is no index here: the place in kNames
// is the row number.
struct Names {
    const char* name;
    const char* nickname;
};

// The order is the table order, so inserting or moving an entry shifts each row after it.
// Nicknames are compared with their brackets and letter case as they stand, such as "[sheep]"
// beside "[Goat]".
constexpr Names kNames[kRowCount] = {
    {"나비", "[butterfly]"},
    {"꿀벌", "[honeybee]"},
    {"무당벌레", "[ladybug]"},
    {"잠자리", "[dragonfly]"},
    {"달팽이", "[snail]"},
    {"사슴벌레", "[stag beetle]"},
    {"개구리", "[frog]"},
    {"도마뱀", "[lizard]"},
    {"카멜레온", "[chameleon]"},
    {"햄스터", "[hamster]"},
    {"쥐", "[rat]"},
    {"다람쥐", "[squirrel]"},
    {"두더지", "[mole]"},
    {"스컹크", "[skunk]"},
    {"금붕어", "[goldfish]"},
    {"흰동가리", "[clownfish]"},
    {"꽃게", "[blue crab]"},
    {"문어", "[octopus]"},
    {"족제비", "[weasel]"},
    {"박쥐", "[bat]"},
    {"고슴도치", "[hedgehog]"},
    {"육지거북", "[land turtle]"},
    {"뱀", "[snake]"},
    {"토끼", "[rabbit]"},
    {"참새", "[sparrow]"},
    {"고니", "[swan]"},
    {"오리", "[duck]"},
    {"닭", "[chicken]"},
    {"홍학", "[flamingo]"},
    {"랫서팬더", "[red panda]"},
    {"오리너구리", "[platypus]"},
    {"개", "[dog]"},
    {"고양이", "[cat]"},
    {"앵무새", "[parrot]"},
    {"올빼미", "[owl]"},
    {"큰부리새", "[toucan]"},
    {"흰머리수리", "[bald eagle]"},
    {"미어켓", "[meerkat]"},
    {"라쿤", "[racoon]"},
    {"펭귄", "[penguin]"},
    {"코알라", "[koala]"},
    {"나무늘보", "[sloth]"},
    {"알락꼬리여우원숭이", "[Ring Tailed Lemur]"},
    {"원숭이", "[monkey]"},
    {"돼지", "[pig]"},
    {"사막여우", "[fennecfox]"},
    {"맨드릴", "[Mandrill]"},
    {"개미핥기", "[ant eater]"},
    {"양", "[sheep]"},
    {"사슴", "[deer]"},
    {"염소", "[Goat]"},
    {"알파카", "[Alpaca]"},
    {"젖소", "[Dairy cattle]"},
    {"물개", "[seal]"},
    {"캥거루", "[kangaroo]"},
    {"타조", "[osrtich]"},
    {"여우", "[fox]"},
    {"늑대", "[Wolf]"},
    {"말", "[horse]"},
    {"얼룩말", "[zebra]"},
    {"낙타", "[camel]"},
    {"기린", "[giraffe]"},
    {"곰", "[bear]"},
    {"판다", "[Panda]"},
    {"오랑우탄", "[Orangutan]"},
    {"고릴라", "[Gorilla]"},
    {"하마", "[Hippopotamus]"},
    {"악어", "[crocodile]"},
    {"바다코끼리", "[Walrus]"},
    {"돌고래", "[Dolphin]"},
    {"범고래", "[killer whale]"},
    {"상어", "[shark]"},
    {"하이에나", "[hyena]"},
    {"표범", "[leopard]"},
    {"호랑이", "[tiger]"},
    {"사자", "[lion]"},
    {"북극곰", "[Polar Bear]"},
    {"아프리카 물소", "[Syncerus caffer]"},
    {"코뿔소", "[rhinoceros]"},
    {"코끼리", "[elephant]"},
};

TEST_F(CrayonColoringTblTest, EveryRowHasItsNamesAndItsPosition) {
    // The count is asserted first, so a table of the wrong length stops here with one clear
    // failure instead of one per shifted row.
    ASSERT_EQ(CrayonColoringTbl::m_List.size(), static_cast<size_t>(kRowCount));
    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // The record carries its own number as well, which must agree with the position it is
        // fetched from.
        EXPECT_EQ(Row(i).nIndex, i);
        EXPECT_EQ(Row(i).strName, kNames[i].name);
        EXPECT_EQ(Row(i).strNickname, kNames[i].nickname);
    }
}

// nIdx is the position to ask for, while data.nIndex is the number the record must hold. The two
// are kept apart so that the stored number is tested too.
struct FullRow {
    int nIdx;
    CCData data;
};

// Compares all seven fields of rows 0, 23 and 52, including their irregular spacing: row 0 has no
// blank after its habitat label and one at the end of that line. Tidying these literals would make
// the test ask for other texts.
TEST_F(CrayonColoringTblTest, GivenRowsAreStoredCharacterForCharacter) {
    const FullRow rows[] = {
        {0,
         {0, "나비", "[butterfly]", "먹이: 꿀", "크기: 약 40~50mm", "서식장소:숲이나 풀밭 ",
          "아름다운 색채와 모습,낮에 활동하는 습성이 있다.\n\n나비는 몸이 가늘고 원통형이며 끝이 부푼 "
          "더듬이가 "
          "있다.\n\n앉을 때에는 날개를 세우는 것이 보통이다.\n\n남아메리카.아프리카.아시아 열대부지역에 "
          "아름다운 "
          "나비가 많다."}},
        {23,
         {23, "토끼", "[rabbit]", "식성: 풀,곡물,열매 등", "길이: 45~49cm", "서식장소: 초원,야산,산림 등",
          "굴을 파고 사는 굴토끼류와 굴을 파지않는 멧토끼류로 나눈다.\n\n굴토끼는 1.5m에 달하는 여러 개의 "
          "땅굴을 파고 살며 군집생활을 한다.\n\n위협을 느끼거나 경고 시에 크게 소리를 지를수 있고 뒷발로 "
          "땅을 "
          "치는 습성이 있다.\n\n멧토끼는 야생에 광범위하게 서식하며 빠르게 달릴수 있는 강한 뒷다리를 "
          "가졌다."}},
        {52,
         {52, "젖소", "[Dairy cattle]", "먹이: 초식", "몸의 높이: 120~155cm", "무게: 450~1000kg",
          "가축으로 사육되는 소 중에서 우유 생산을 목적으로 한다.\n\n대체적으로 색맹이고 원근감이 거의 "
          "없다.\n\n암소는 성질이 순하지만,수소는 성질이 사나운 편이다.\n\n몸은 유방을 포함하여 뒤쪽이 "
          "뚜렷하게 "
          "발달되어 있다."}},
    };
    // Fields are compared one at a time, so a failure names the field that differs.
    for (const FullRow& row : rows) {
        SCOPED_TRACE("row " + std::to_string(row.nIdx));
        const CCData& got = Row(row.nIdx);
        EXPECT_EQ(got.nIndex, row.data.nIndex);
        EXPECT_EQ(got.strName, row.data.strName);
        EXPECT_EQ(got.strNickname, row.data.strNickname);
        EXPECT_EQ(got.strTaste, row.data.strTaste);
        EXPECT_EQ(got.strHeight, row.data.strHeight);
        EXPECT_EQ(got.strWeight, row.data.strWeight);
        EXPECT_EQ(got.strDescription, row.data.strDescription);
    }
}

// The labels expected at the front of a row's three fact lines. They include the colon and any
// blank after it, because their length is used to cut the value out of the line.
struct Labels {
    int nIdx;
    const char* taste;
    const char* height;
    const char* weight;
};

// The index -1 stands for no row in particular, as loops here count from 0.
constexpr Labels kUsualLabels = {-1, "먹이: ", "크기: ", "서식장소: "};

// Rows whose labels differ from the usual ones.
constexpr Labels kLabelExceptions[] = {
    {0, "먹이: ", "크기: ", "서식장소:"},     {15, "먹이: ", "크기: ", "서식장소:"},
    {17, "먹이: ", "몸무게: ", "서식장소: "}, {22, "먹이: ", "길이: ", "서식장소: "},
    {23, "식성: ", "길이: ", "서식장소: "},   {32, "먹이: ", "크기: ", "서식환경: "},
    {35, "먹이: ", "무게: ", "서식장소: "},   {40, "식성: ", "크기: ", "서식장소: "},
    {44, "먹이: ", "크기: ", "무게: "},       {52, "먹이: ", "몸의 높이: ", "무게: "},
};

// Searches the exceptions and falls back to the usual labels. The first entry for a row wins, so a
// second one for the same row would have no effect.
Labels LabelsOf(int nIdx) {
    for (const Labels& labels : kLabelExceptions) {
        if (labels.nIdx == nIdx) return labels;
    }
    return kUsualLabels;
}

// Decides which unit a measurement must end in, and whether the third line is a measurement at
// all. The whole label is compared, so a weight label without its trailing blank would count as a
// length or as words.
bool IsWeightLabel(std::string_view label) {
    return label == "무게: " || label == "몸무게: ";
}
bool EndsWithLength(std::string_view text) {
    return EndsWith(text, "mm") || EndsWith(text, "cm") || EndsWith(text, "m");
}
bool HasDigit(std::string_view text) {
    return text.find_first_of("0123456789") != std::string_view::npos;
}

// A measurement line must end in the unit its label asks for; a food or habitat line holds no numbers.
void ExpectMeasure(std::string_view line, std::string_view label) {
    // The caller must have made sure that the line starts with the label. On a line shorter than
    // the label substr would throw, and on another label the cut would fall in the wrong place.
    const std::string_view value = line.substr(label.size());
    EXPECT_TRUE(HasDigit(value)) << line;
    if (IsWeightLabel(label)) {
        // The single letter covers grams and kilograms alike: from row 17's weight line the value
        // "약 0.1~50kg" remains, and it passes.
        EXPECT_TRUE(EndsWith(value, "g")) << line;
    } else {
        EXPECT_TRUE(EndsWithLength(value)) << line;
    }
}

// The counterpart of ExpectMeasure for food and habitat. As the label already takes its own blank,
// a blank at the front of the value means a doubled one, or one after a label that has none, as in
// row 0.
void ExpectWords(std::string_view line, std::string_view label) {
    const std::string_view value = line.substr(label.size());
    EXPECT_FALSE(value.empty()) << line;
    EXPECT_FALSE(HasDigit(value)) << line;
    EXPECT_NE(value.front(), ' ') << line;
}

TEST_F(CrayonColoringTblTest, EveryLineCarriesItsLabelAndMatchingContent) {
    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const CCData& row = Row(i);
        const Labels labels = LabelsOf(i);
        // These three are asserted because the checks below cut each line by the length of its
        // label.
        ASSERT_TRUE(StartsWith(row.strTaste, labels.taste)) << row.strTaste;
        ASSERT_TRUE(StartsWith(row.strHeight, labels.height)) << row.strHeight;
        ASSERT_TRUE(StartsWith(row.strWeight, labels.weight)) << row.strWeight;
        ExpectWords(row.strTaste, labels.taste);
        ExpectMeasure(row.strHeight, labels.height);
        // The third line holds a habitat in most rows but a weight in rows 44 and 52, so the label
        // picks the check.
        if (IsWeightLabel(labels.weight)) {
            ExpectMeasure(row.strWeight, labels.weight);
        } else {
            ExpectWords(row.strWeight, labels.weight);
        }
    }
}

// The decoder lets line breaks through because descriptions need them between paragraphs. The five
// other texts are therefore searched for line breaks separately.
TEST_F(CrayonColoringTblTest, TextsUseOnlyHangulSyllablesAndAscii) {
    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const CCData& row = Row(i);
        for (const std::string* text : {&row.strName, &row.strNickname, &row.strTaste, &row.strHeight,
                                        &row.strWeight, &row.strDescription}) {
            EXPECT_EQ(FirstForeignCodePoint(*text), -1) << *text;
        }
        for (const std::string* line :
             {&row.strName, &row.strNickname, &row.strTaste, &row.strHeight, &row.strWeight}) {
            EXPECT_EQ(line->find('\n'), std::string::npos) << *line;
        }
    }
}

// Tests the decoder itself on literals, so it needs no table and no fixture. Without it, a decoder
// that accepted too much would let the table test pass unnoticed.
TEST(CrayonColoringCharsetTest, RejectsLookalikesOfAllowedCharacters) {
    EXPECT_EQ(FirstForeignCodePoint("약 10~20cm, 나비\n"), -1);
    EXPECT_EQ(FirstForeignCodePoint("\xE3\x84\xB1"), 0x3131);  // a lone jamo
    // Two bytes: 0xC2 leaves 2, shifted to 0x80, and 0xB7 adds 0x37.
    EXPECT_EQ(FirstForeignCodePoint("\xC2\xB7"), 0xB7);        // middle dot
    EXPECT_EQ(FirstForeignCodePoint("\xE2\x80\x93"), 0x2013);  // en dash
    EXPECT_EQ(FirstForeignCodePoint("\xEF\xBD\x9E"), 0xFF5E);  // full-width tilde
    // One byte and valid ASCII, but a control character below 0x20, so its own value comes back.
    EXPECT_EQ(FirstForeignCodePoint("\t"), '\t');
}

TEST_F(CrayonColoringTblTest, DescriptionsAreFourShortParagraphs) {
    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const std::vector<std::string> paragraphs = SplitParagraphs(Row(i).strDescription);
        ASSERT_EQ(paragraphs.size(), 4u) << Row(i).strDescription;
        for (const std::string& paragraph : paragraphs) {
            // Asserted because front() below needs at least one character.
            ASSERT_FALSE(paragraph.empty());
            // Catches a single break inside a paragraph, and also the extra one that three breaks
            // in a row leave at the front.
            EXPECT_EQ(paragraph.find('\n'), std::string::npos) << paragraph;
            EXPECT_NE(paragraph.front(), ' ') << paragraph;
            // Requires the sentence ending "다." as the last characters, so a trailing blank after
            // the full stop fails as well.
            EXPECT_TRUE(EndsWith(paragraph, "다.")) << paragraph;
            size_t sentences = 0;
            // Counts sentences by their ending. Stepping one byte on lands inside the three-byte
            // syllable, where no match can begin, so no ending is counted twice.
            for (size_t at = paragraph.find("다."); at != std::string::npos;
                 at = paragraph.find("다.", at + 1)) {
                ++sentences;
            }
            EXPECT_LE(sentences, 2u) << paragraph;
        }
    }
}

// Joins the six texts with line breaks, so that a searched phrase cannot match across the end of
// one field and the start of the next.
std::string AllTextsOf(const CCData& row) {
    return row.strName + "\n" + row.strNickname + "\n" + row.strTaste + "\n" + row.strHeight + "\n" +
           row.strWeight + "\n" + row.strDescription;
}

TEST_F(CrayonColoringTblTest, RecordsCarryTheirCorrectedWording) {
    struct Phrase {
        int nIdx;
        const char* text;
    };
    // Each entry is a piece of text that must occur somewhere in its row, and a row may have
    // several. Some pieces end in a blank to fix where the word ends.
    const Phrase phrases[] = {
        {70, "범고래는 돌고래 무리 가운데 가장 큰 종류이다."},
        {34, "크고 둥근 눈으로 어두운 곳에서도 잘 보고, 두 눈이 앞을 향해 있어서 먹이까지의 거리를 잘 잰다."},
        {7, "많은 도마뱀은 "},
        {7, "꼬리는 나중에 새로 자란다."},
        {49, "대부분의 사슴 수컷은 "},
        {17, "몸무게: 약 0.1~50kg"},
        {22, "길이: 약 10cm~9m"},
        {8, "크기: 약 3~70cm"},
        {15, "크기: 약 8~15cm"},
        {47, "크기: 큰개미핥기 "},
        {47, "큰개미핥기는 혀의 길이가 60cm"},
        {47, "큰개미핥기는 하루에 개미와 흰개미를 3만 마리"},
        {35, "속이 스펀지처럼 구멍이 많아서"},
        {45, "아라비아 반도"},
        {14, "금붕어 사료"},
        {55, "가장 빠를 때는 시속 약 70km로 달린다."},
        {40, "유칼립투스 잎은 영양이 적어서, 코알라는 힘을 아끼려고 "},
        {64, "'숲의 사람'이라는 뜻이다."},
        {27, "꽁지깃"},
        {2, "바위틈"},
        {17, "바위틈"},
        {11, "굴속"},
        {19, "젖먹이동물"},
        {30, "젖먹이동물"},
        {69, "젖먹이동물"},
        {5, "집어던지며"},
        {5, "갉아먹으며"},
        {73, "끌어올려"},
    };
    for (const Phrase& phrase : phrases) {
        SCOPED_TRACE("row " + std::to_string(phrase.nIdx));
        EXPECT_NE(AllTextsOf(Row(phrase.nIdx)).find(phrase.text), std::string::npos) << phrase.text;
    }

    // Wording that was wrong, too graphic or spaced where the words make one compound; the three rows
    // given as they are keep their own spelling and are checked above.
    const char* gone[] = {"이름은 고래지만",  "끊어진 꼬리는 다시", "비어 있어서", "꼬리깃",
                          "죽은 동물의 고기", "뼈까지 부수어",      "바위 틈",     "굴 속",
                          "젖먹이 동물",      "집어 던지며",        "갉아 먹으며", "끌어 올려"};
    for (int i = 0; i < kRowCount; ++i) {
        // Skips the rows that EveryLine-style rules do not reword: their texts are pinned in full
        // by the character-for-character test.
        if (i == 0 || i == 23 || i == 52) continue;
        SCOPED_TRACE("row " + std::to_string(i));
        const std::string texts = AllTextsOf(Row(i));
        for (const char* text : gone) EXPECT_EQ(texts.find(text), std::string::npos) << text;
    }
}

// Tries both sides of each end of the table, -1 and 0, then 79 and 80. The extreme int values
// would expose a bounds check that overflows or converts the index carelessly.
TEST_F(CrayonColoringTblTest, GetDataGivesNoneOutsideTheTable) {
    struct Case {
        int nIdx;
        const char* name;  // nullptr for none
    };
    const Case cases[] = {
        {INT_MIN, nullptr}, {-1, nullptr}, {0, "나비"}, {79, "코끼리"}, {80, nullptr}, {INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.nIdx));
        const CCData* data = CrayonColoringTbl::GetData(c.nIdx);
        if (c.name == nullptr) {
            EXPECT_EQ(data, nullptr);
        } else {
            // Asserted because the next lines read through the pointer.
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->nIndex, c.nIdx);
            EXPECT_EQ(data->strName, c.name);
        }
    }
}

// Empties the list directly, so GetData has to go by the current size and not by a fixed count of
// 80. The next fixture test gets its rows back from SetUp.
TEST_F(CrayonColoringTblTest, EmptyTableGivesNone) {
    CrayonColoringTbl::m_List.clear();
    EXPECT_EQ(CrayonColoringTbl::GetData(0), nullptr);
}

TEST_F(CrayonColoringTblTest, InsertAppendsTheTextsInOrderWithTheNextIndex) {
    // Six different texts, so that two swapped arguments or fields show up below.
    CrayonColoringTbl::Insert("a", "b", "c", "d", "e", "f");
    ASSERT_EQ(CrayonColoringTbl::m_List.size(), static_cast<size_t>(kRowCount + 1));
    // The old count is the first free index, so the new record must be found there and carry that
    // number.
    const CCData& added = Row(kRowCount);
    EXPECT_EQ(added.nIndex, kRowCount);
    EXPECT_EQ(added.strName, "a");
    EXPECT_EQ(added.strNickname, "b");
    EXPECT_EQ(added.strTaste, "c");
    EXPECT_EQ(added.strHeight, "d");
    EXPECT_EQ(added.strWeight, "e");
    EXPECT_EQ(added.strDescription, "f");
}

// SetUp has already run Init once, so the call here is the second. The extra row tells the
// possible mistakes apart: an Init that only appended would leave 161 rows, and one that did
// nothing on a filled table would leave 81.
TEST_F(CrayonColoringTblTest, SecondInitRebuildsFromNothing) {
    CrayonColoringTbl::Insert("a", "b", "c", "d", "e", "f");
    CrayonColoringTbl::Init();
    ASSERT_EQ(CrayonColoringTbl::m_List.size(), static_cast<size_t>(kRowCount));
    EXPECT_EQ(CrayonColoringTbl::GetData(kRowCount), nullptr);
    EXPECT_EQ(Row(0).strName, "나비");
    EXPECT_EQ(Row(kRowCount - 1).nIndex, kRowCount - 1);
    EXPECT_EQ(Row(kRowCount - 1).strName, "코끼리");
}

}  // namespace

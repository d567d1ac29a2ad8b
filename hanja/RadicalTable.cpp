// SPDX-License-Identifier: MIT
#include "hanja/RadicalTable.h"

namespace soldaon {

namespace {

// The first radical index of each stroke group; the table holds only the 17 first indexes.
constexpr int32_t kGroupFirst[kRadicalGroupCount] = {0,   6,   31,  68,  111, 136, 166, 185, 194,
                                                     206, 214, 220, 224, 227, 230, 231, 233};

constexpr const char16_t* kNames[kRadicalCount] = {
    // 1 stroke (0 to 5)
    u"한일",
    u"뚫을곤",
    u"점",
    u"삐침",
    u"새을",
    u"갈구리궐",
    // 2 strokes (6 to 30)
    u"두이",
    u"돼지해머리",
    u"사람인",
    u"사람인변",
    u"어진사람인발",
    u"들입",
    u"여덟팔",
    u"멀경몸",
    u"민갓머리",
    u"이수변",
    u"안석궤",
    u"위튼입구몸",
    u"칼도",
    u"선칼도방",
    u"힘력",
    u"쌀포몸",
    u"비수비",
    u"튼입구몸",
    u"감출혜몸",
    u"열십",
    u"점복",
    u"병부절",
    u"민엄호",
    u"마늘모",
    u"또우",
    // 3 strokes (31 to 67)
    u"입구",
    u"큰입구",
    u"흙토",
    u"선비사",
    u"뒤져을치",
    u"저녁석",
    u"큰대",
    u"계집녀",
    u"아들자",
    u"갓머리",
    u"마디촌",
    u"작을소",
    u"절름발이왕",
    u"주검시엄",
    u"왼손좌",
    u"메산",
    u"개미허리",
    u"장인공",
    u"몸기",
    u"수건건",
    u"방패간",
    u"작을요",
    u"엄호",
    u"민책받침",
    u"스물입발",
    u"주살익",
    u"활궁",
    u"튼가로왈",
    u"터럭삼방",
    u"두인변",
    u"심방변",
    u"재방변",
    u"삼수변",
    u"개사슴록변",
    u"(左)좌부변",
    u"(右)우부방",
    u"초두머리",
    // 4 strokes (68 to 110)
    u"마음심",
    u"창과",
    u"지게호",
    u"손수",
    u"지탱할지",
    u"둥글월문",
    u"둥글월문",
    u"글월문",
    u"말두",
    u"날근",
    u"모방",
    u"이미기방",
    u"날일",
    u"가로왈",
    u"달월",
    u"고기육",
    u"나무목",
    u"하품흠방",
    u"그칠지",
    u"죽을사변",
    u"갖은둥글월문",
    u"말무",
    u"견줄비",
    u"각시씨",
    u"터럭모",
    u"기운기엄",
    u"물수",
    u"불화",
    u"연화발",
    u"손톱조머리",
    u"아비부",
    u"점괘효",
    u"장수장변",
    u"조각편",
    u"어금니아",
    u"소우변",
    u"개견",
    u"늙을로엄",
    u"구슬옥변",
    u"초두머리",
    u"책받침",
    u"(示)보일시",
    u"그물망",
    // 5 strokes (111 to 135)
    u"(王)",
    u"검을현",
    u"외과",
    u"기와와",
    u"달감",
    u"날생",
    u"쓸용",
    u"밭전",
    u"필필",
    u"병질엄",
    u"필발머리",
    u"흰백",
    u"가죽피",
    u"기명명",
    u"눈목",
    u"창모",
    u"화살시",
    u"돌석",
    u"보일시",
    u"짐승발자국유",
    u"벼화",
    u"구멍혈",
    u"설립",
    u"옷의변",
    u"그물망",
    // 6 strokes (136 to 165)
    u"대죽",
    u"쌀미",
    u"실사",
    u"장군부",
    u"그물망",
    u"양양",
    u"깃우",
    u"늙을로",
    u"말이을이",
    u"가래뢰",
    u"귀이",
    u"오직율",
    u"고기육",
    u"신하신",
    u"스스로자",
    u"이를지",
    u"절구구",
    u"혀설",
    u"어그러질천",
    u"배주",
    u"괘이름간",
    u"빛색",
    u"초두",
    u"범호엄",
    u"벌레훼",
    u"피혈",
    u"다닐행",
    u"옷의",
    u"덮을아",
    u"덮을아",
    // 7 strokes (166 to 184)
    u"볼견",
    u"뿔각",
    u"말씀언",
    u"골곡",
    u"콩두",
    u"돼지시",
    u"발없는벌레치",
    u"조개패",
    u"붉을적",
    u"달아날주",
    u"발족",
    u"몸신",
    u"수레거",
    u"매울신",
    u"별신",
    u"고을읍",
    u"닭유",
    u"분별할채",
    u"마을리",
    // 8 strokes (185 to 193)
    u"쇠금",
    u"길장",
    u"문문",
    u"언덕부",
    u"미칠이",
    u"새추",
    u"비우",
    u"푸를청",
    u"아닐비",
    // 9 strokes (194 to 205)
    u"낯면",
    u"가죽혁",
    u"다른가죽위",
    u"부추구",
    u"소리음",
    u"머리혈",
    u"바람풍",
    u"날비",
    u"밥식",
    u"(食)",
    u"머리수",
    u"향기향",
    // 10 strokes (206 to 213)
    u"말마",
    u"뼈골",
    u"높을고",
    u"긴털드리울표",
    u"싸울투",
    u"울창주창",
    u"다리굽은솥력",
    u"귀신귀",
    // 11 strokes (214 to 219)
    u"물고기어",
    u"새조",
    u"짠땅로",
    u"사슴록",
    u"보리맥",
    u"삼마",
    // 12 strokes (220 to 223)
    u"누를황",
    u"기장서",
    u"검을흑",
    u"바느질할치",
    // 13 strokes (224 to 226)
    u"맹꽁이맹",
    u"솥정",
    u"북고",
    // 14 strokes (227 to 229)
    u"쥐서",
    u"코비",
    u"가지런할제",
    // 15 strokes (230 to 230)
    u"이치",
    // 16 strokes (231 to 232)
    u"용룡",
    u"거북귀",
    // 17 strokes (233 to 233)
    u"피리약",
};

// kRadicalCount rows of 21 signed 16-bit counts; a row of fewer than 21 ends with -1, a full row has no
// end mark. Derived from the shipped dictionary by the dictionary tool.
constexpr int16_t kRemaining[kRadicalCount][kMaxRemainingStrokes] = {
#include "resources/RemainingStrokes.inc"
};

}  // namespace

RadicalGroup RadicalGroupOf(int g) {
    if (g < 0 || g >= kRadicalGroupCount) return {0, 0};
    // The last group's size is a constant: there is no eighteenth first index to subtract.
    const int size = g + 1 < kRadicalGroupCount ? kGroupFirst[g + 1] - kGroupFirst[g] : 1;
    return {kGroupFirst[g], size};
}

std::u16string_view RadicalName(int r) {
    if (r < 0 || r >= kRadicalCount) return {};
    return kNames[r];
}

GlyphCorner RadicalGlyphCorner(int r) {
    if (r < 0 || r >= kRadicalCount) return {-1, -1};
    return {kGlyphSize * (r % 10), kGlyphSize * (r / 10)};
}

std::vector<int> RemainingStrokes(int r) {
    std::vector<int> counts;
    if (r < 0 || r >= kRadicalCount) return counts;
    for (int16_t v : kRemaining[r]) {
        if (v < 0) break;
        counts.push_back(v);
    }
    return counts;
}

}  // namespace soldaon

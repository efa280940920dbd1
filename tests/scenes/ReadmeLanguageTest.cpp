// The README's sentences on the game's language against what the whole game shows: the language
// it runs in; the texts it picks by that language, shown in Japanese (and in English once the
// language is English); and the places whose words are painted into the pictures, which show
// the same whatever the language. Each place must stand in the README's sentence of its kind.
#include "TitleTestFixture.hpp"

#include "actors/town/ShortMessageObjectBase.hpp"
#include "app/GlobalSaveData.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/input/KeyCode.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "support/DemoRoutes.hpp"
#include "world/CharacterManager.hpp"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace In = Brimel::Input;

const std::string kReplayFolder = std::string(DATA_SOURCE_FOLDER) + "/replays";

// The README paragraph that speaks of the game's language, one sentence an entry.
std::vector<std::string> LanguageSentences()
{
    std::ifstream file(README_FILE);
    std::vector<std::string> paragraphs(1);
    for (std::string line; std::getline(file, line);) {
        if (line.empty())
            paragraphs.emplace_back();
        else
            paragraphs.back() += line + " ";
    }
    for (const std::string& paragraph : paragraphs) {
        if (paragraph.find("runs in Japanese") == std::string::npos)
            continue;
        std::vector<std::string> sentences(1);
        for (std::size_t i = 0; i < paragraph.size(); ++i) {
            sentences.back() += paragraph[i];
            if (paragraph[i] == '.' && i + 1 < paragraph.size() && paragraph[i + 1] == ' ')
                sentences.emplace_back();
        }
        return sentences;
    }
    return {};
}

// The README's sentence holding `marker`; empty when there is none.
std::string SentenceWith(const std::string& marker)
{
    for (const std::string& sentence : LanguageSentences())
        if (sentence.find(marker) != std::string::npos)
            return sentence;
    return {};
}

bool HasJapanese(std::u16string_view text)
{
    for (const char16_t c : text)
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF))
            return true;
    return false;
}

bool IsPlainLatin(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c >= 0x80)
            return false;
    return !text.empty();
}

// What a place shows: the pictures drawn from its sheets (slot and cell of each) and its words.
struct Shown
{
    std::multiset<std::pair<int, int>> pictures;
    std::u16string words;

    bool operator==(const Shown&) const = default;
};

class ReadmeLanguageTest : public scenetest::TitleTest
{
protected:
    // A key held three frames and let go for three: its counter reads 1 once.
    void PressKey(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            Frames(3, {key});
            Frames(3);
        }
    }

    void ToStage(int world, int stage)
    {
        OpenStage(world, stage);
        ASSERT_TRUE(FramesUntilReady());
        Frames(12); // past the input lock of the entry
    }

    // The text the last frame drew with the game's fonts, glyph by glyph.
    std::u16string DrawnWords()
    {
        if (m_Glyphs.empty())
            LearnGlyphs();
        std::u16string words;
        for (const DrawCommand& c : g_DrawQueue) {
            if (c.kind != DrawCommand::KindRect)
                continue;
            const auto glyph = m_Glyphs.find({c.sheet, static_cast<int>(c.srcX), static_cast<int>(c.srcY)});
            if (glyph != m_Glyphs.end())
                words += glyph->second;
        }
        return words;
    }

    // Which character each glyph picture of the loaded fonts is, for Latin and Japanese text.
    void LearnGlyphs()
    {
        for (int slot = 0; slot < Brimel::kFontSlotCount; ++slot) {
            const Brimel::CFontSprite2D* font = Brimel::GetFont(slot);
            if (!font)
                continue;
            for (const auto& [first, last] : {std::pair {0x21u, 0x7Eu}, std::pair {0x3000u, 0x30FFu}, std::pair {0x4E00u, 0x9FFFu},
                                              std::pair {0xFF01u, 0xFF5Eu}}) {
                for (std::uint32_t cp = first; cp <= last; ++cp) {
                    const Brimel::FontEntry* e = font->FindEntry(cp);
                    if (!e || e->kind != Brimel::FontEntryKind::Glyph || e->glyph.page >= font->PageCount())
                        continue;
                    m_Glyphs.emplace(std::tuple {&font->Page(e->glyph.page), static_cast<int>(e->glyph.left),
                                                 static_cast<int>(e->glyph.top)},
                                     static_cast<char16_t>(cp));
                }
            }
        }
    }

    // One frame of the place: the pictures drawn from `slots`, and the words `words` gives.
    Shown FrameShows(const std::vector<int>& slots, const std::function<std::u16string()>& words)
    {
        Frame();
        Shown shown;
        for (const int slot : slots)
            for (const DrawCommand& c : CommandsOf(slot))
                shown.pictures.insert({slot, c.kind == DrawCommand::KindCell ? c.cell : -1});
        shown.words = words ? words() : std::u16string {};
        return shown;
    }

    // The place as the game shows it, then on the next frame with the language English (as a
    // run in English would have it), and the game put back.
    std::pair<Shown, Shown> InBothLanguages(const std::vector<int>& slots,
                                            const std::function<std::u16string()>& words)
    {
        const Shown asRun = FrameShows(slots, words);
        g_Language = eLanguage::English;
        g_GlobalSaveData.TextLanguage = eLanguage::English;
        const Shown english = FrameShows(slots, words);
        g_Language = eLanguage::Japanese;
        g_GlobalSaveData.TextLanguage = eLanguage::Japanese;
        Frame();
        return {asRun, english};
    }

    // A place whose words are painted into its pictures: the same in either language, and named
    // in the README's sentence on the pictures.
    void ExpectPainted(const std::string& place, const std::vector<int>& slots)
    {
        SCOPED_TRACE(place);
        EXPECT_NE(SentenceWith("painted into its pictures").find(place), std::string::npos)
            << "the README's sentence on the pictures does not name it";
        const auto [asRun, english] = InBothLanguages(slots, [this] { return DrawnWords(); });
        EXPECT_FALSE(asRun.pictures.empty()) << "not on the screen";
        EXPECT_EQ(asRun, english);
    }

    // A text the game picks by language: another in English, Japanese as the game runs, and named
    // in the README's sentence on what it picks.
    void ExpectPicked(const std::string& place, const std::vector<int>& slots,
                      const std::function<std::u16string()>& words, bool hasWords = true)
    {
        SCOPED_TRACE(place);
        EXPECT_NE(SentenceWith("picks by language").find(place), std::string::npos)
            << "the README's sentence on what the game picks by language does not name it";
        const auto [asRun, english] = InBothLanguages(slots, words);
        EXPECT_NE(asRun, english);
        if (hasWords) {
            EXPECT_TRUE(HasJapanese(asRun.words));
            EXPECT_TRUE(IsPlainLatin(english.words));
        }
    }

private:
    std::map<std::tuple<const CSpriteSheet*, int, int>, char16_t> m_Glyphs;
};

TEST_F(ReadmeLanguageTest, TheGameShowsWhatTheReadmeSaysOfItsLanguage)
{
    ASSERT_FALSE(SentenceWith("picks by language").empty()) << "the README says which texts the game picks by language";
    ASSERT_FALSE(SentenceWith("painted into its pictures").empty()) << "the README says which words are pictures";

    StartToTitle();
    EXPECT_EQ(g_Language, eLanguage::Japanese);
    EXPECT_EQ(g_GlobalSaveData.TextLanguage, eLanguage::Japanese);
    Frames(10);
    ExpectPainted("title's menu", {331, 332});

    PressKey(In::KeyZ);
    for (int i = 0; i < 100 && g_GameScene != eGameScene::StageSelect; ++i)
        Frame();
    ASSERT_TRUE(FramesUntilReady());
    Frames(10);
    ExpectPainted("board", {323});

    ToStage(1, 1);
    ExpectPainted("HUD", {274, 327, 270});
    PressKey(testsupport::kPauseKey);
    Frames(10);
    ExpectPainted("pause list", {303});
    PressKey(In::KeyDown, 3);
    PressKey(In::KeyZ);
    Frames(10);
    ASSERT_EQ(g_StageScene.PauseOverlayMode, 1);
    ExpectPainted("settings", {265});
    PressKey(In::KeyDown, 2);
    PressKey(In::KeyZ);
    Frames(15);
    ASSERT_TRUE(g_SettingsMenu.keyConfigOpen);
    ExpectPainted("key configuration", {275});
    PressKey(In::KeyZ);
    Frames(15);
    ASSERT_TRUE(g_KeyConfigMenu.running);
    ExpectPicked("key configuration's prompts", {}, [this] { return DrawnWords(); });
    PressKey(In::KeyEscape);
    PressKey(In::KeyDown);
    PressKey(In::KeyZ);
    ASSERT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeRestoreQuestion);
    ExpectPicked("restore question", {302}, {}, false);
    PressKey(In::KeyX, 4); // the question, the key configuration, the settings, the pause list
    ASSERT_EQ(g_StageScene.State, StageSceneState::Play);

    ToStage(1, 1);
    g_StageScene.Enter();
    ReplayData::Reset();
    testsupport::ArmRoute(kReplayFolder, 1, 1);
    for (int f = 0; f < ReplayData::kFrameCount && g_StageScene.State != StageSceneState::Goal; ++f)
        Frame();
    ReplayData::Playback = 0;
    ASSERT_EQ(g_StageScene.State, StageSceneState::Goal);
    Frames(60); // every bar of the result in
    ExpectPainted("STAGE CLEAR!", {317, 260});

    ToStage(1, 1);
    g_StageScene.RaisePopup(cStageScene::kSaveNoticePopup);
    Frames(120); // at rest in the view's corner
    ExpectPainted("notices", {271});

    ToStage(3, 1);
    ExpectPicked("townsfolk, signs and statues", {}, [] {
        std::u16string words;
        for (const auto& o : g_CharacterManager.objects)
            if (const auto* figure = dynamic_cast<const ShortMessageObjectBase*>(o.get()))
                words += figure->messageText;
        return words;
    });
}

} // namespace

// The generic talk layer: owns the Lua state with the script API bound into it and runs the
// current talk script as a coroutine, resumed from the player's input (advance, complete,
// fast-forward, skip, auto, hide, backlog, choices); holds the draw list, the backlog, the image
// cache and the charas standing at the positions, and serves its draw layer. Scripts only reach
// the game through the API bound here and in the game's layer.
#pragma once

#include "talk/ADVDrawLayer.hpp"
#include "talk/ADVLayer.hpp"
#include "talk/CADVRect.hpp"
#include "talk/IADVTalkServices.hpp"
#include "talk/LuaArg.hpp"
#include "talk/ScriptLimits.hpp"
#include "talk/stBacklogEntry.hpp"
#include "talk/stCharaData.hpp"
#include "talk/stCharaSlot.hpp"
#include "talk/stMessageSetting.hpp"

#include <boost/circular_buffer.hpp>
#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class DrawFunctionLayer;
class IDrawObject;
class IDrawPhysicalLayer;
class IFontPhysicalLayer;
class InputFunctionLayer;

class BasicADVLayer : public ADVLayer, public IADVTalkServices
{
public:
    static constexpr std::size_t kBacklogSize = 20;
    static constexpr int kStartGuardFrames = 50;
    // Resumes one skip may make before the script counts as never ending: far more than a talk
    // has messages, and few enough to take a small part of the time one run may take (a skip is
    // one run for the script's bounds).
    static constexpr int kMaxSkipResumes = 10000;
    // The scripts the Lua state runs when it is built.
    static constexpr const char* kLibraryScript = "talk/script/lib.lua";
    static constexpr const char* kRegistryScript = "talk/script/regData.lua";

    // Input states.
    enum : int
    {
        kStateMessage = 0,
        kStateScriptAuto = 1,
        kStateChoice = 2,
        kStateBacklog = 3,
    };

    BasicADVLayer(std::shared_ptr<IDrawPhysicalLayer> imageLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
                  std::shared_ptr<InputFunctionLayer> inputLayer);
    ~BasicADVLayer() override;
    BasicADVLayer(const BasicADVLayer&) = delete;
    BasicADVLayer& operator=(const BasicADVLayer&) = delete;

    // ---- Life -----------------------------------------------------------------------------------
    // The draw layer's images, one chara slot per position, then the Lua state.
    bool InitSlotsAndScript();
    // A new Lua state with the base, math and table libraries, the script loader, the script API
    // and g_ADVObject; runs the two start-up scripts, then binds the game's API. False (and no
    // state) when any of it fails; the failure is reported.
    bool BuildScriptState();
    void Update() override;
    void Draw() override;
    void Reset() override;
    void RequestStart(const std::string& scriptPath) override;
    bool IsFinished() const override { return m_Finished; }
    stMessageSetting& MessageSetting() override { return m_Settings; }
    void ClearCharaTable() override;
    void ReleaseImageCache(IDrawPhysicalLayer& imageLayer) override;

    virtual std::shared_ptr<ADVDrawLayer> GetDrawLayer() = 0;
    virtual void ClearSelect();
    virtual bool IsSelecting() const { return m_Selection != -1; }
    virtual void MoveSelectCursor(bool down);
    // Binds the game's own classes and globals (after the start-up scripts ran).
    virtual void RegisterGameScriptApi(lua_State* L) {}
    // The generic script API (classes eDir to ADV, and g_ADVObject) into a state.
    void RegisterScriptApi(lua_State* L);
    virtual void RemoveDepth(int depth);
    virtual void ClearDrawObjects();

    // ---- Services to the draw layer ---------------------------------------------------------
    // "\" becomes "/"; loaded once per path through the image layer (null results cached too).
    CSpriteSheet* CreateImage(const std::string& path) override;
    std::shared_ptr<SentStringDrawObject> BuildMessageDrawObject(const CADVPoint& position, const std::string& text,
                                                                 int voiceFrames, std::uint32_t colour,
                                                                 const CADVRect* wrap) override;
    std::shared_ptr<StringDrawObject> BuildStringDrawObject(const std::string& text, const CADVPoint& position,
                                                            const stMessageSetting& settings, const CADVRect* wrap,
                                                            CADVRect& box) override;
    bool IsSkipping() const override { return m_Skip; }
    std::size_t BacklogCount() const override { return m_Backlog.size(); }
    const stBacklogEntry& BacklogEntry(std::size_t index) const override;
    const std::string* CharaDisplayName(int position) override;
    std::shared_ptr<IDrawObject> GetCharaDrawObject(int slot, const CADVPoint& place, bool mirror) override;
    bool GetMirror(int position) override;
    void ClearWorldEffects() override {}
    std::shared_ptr<IDrawObject> BuildImageDrawObject(int depth, CSpriteSheet* image, const CADVPoint& position,
                                                      const CADVRect& source, bool mirror);

    // ---- Charas ---------------------------------------------------------------------------------
    // Reads the folder's setting.xml and old_setting.xml; a folder with neither registers nothing.
    void LoadCharaSetting(lua_State* L, const std::string& id, std::string folder, const std::string& displayName);
    // Throws "Not regist chara: <id>".
    const stCharaData& GetCharaData(const std::string& id) const;
    std::optional<int> FindCharaSlot(const std::string& id) const;
    // Throw "Not set pos chara: <id>" and "Invalid position No: <n>".
    void ActivateChara(const std::vector<std::string>& ids, std::optional<int> position,
                       const std::vector<std::optional<int>>& faces);
    void DeactivateChara(const std::string& id, std::optional<int> position, std::optional<int> face,
                         bool compareMirror);
    void DeleteChara(const std::string& id);
    std::shared_ptr<IDrawObject> BuildCharaDrawObject(int slot, const CADVPoint& place, bool mirror, int face) const;

    // ---- The script API (class ADV) ---------------------------------------------------------------
    void message(const std::string& chara, const std::string& text, std::optional<int> face);
    void messageMulti(const std::string& charas, const std::string& text, LuaBind::LuaArg faces);
    void messageWithVoice(const std::string& chara, const std::string& text, int voice, std::optional<int> face);
    void messageWithVoiceMulti(const std::string& charas, const std::string& text, int voice, LuaBind::LuaArg faces);
    void messageNoName(const std::string& text, std::optional<int> position);
    void active(const std::string& chara, std::optional<int> position, std::optional<int> face);
    void inactive(const std::string& chara, std::optional<int> position, std::optional<int> face);
    void deleteChara(const std::string& chara);
    void deleteAllChara();
    void regChara(lua_State* L, const std::string& id, const std::string& folder, const std::string& displayName);
    void drawBG(int index);
    void wait(int frames);
    void waitMust(int frames);
    void stopFast();
    std::shared_ptr<IDrawObject> drawImage(int depth, const std::string& path, const CADVPoint& position,
                                           const CADVRect& source, bool mirror);
    void setSelectMessage(LuaBind::LuaArg choices);
    int getSelectResult() const;
    void clearSelectMessage();
    void changeBGM(int kind);
    void playSE(int kind);
    void ReleaseImage(CSpriteSheet* image);
    void createCache(const std::string& path);
    std::shared_ptr<IDrawObject> getCharDrawObjByPos(int position);
    void setMirror(int position, bool mirror);
    void setAutoMode(bool on, std::optional<int> characterWait, std::optional<int> punctuationWait,
                     std::optional<int> afterMessageWait);
    // Speaker ids, the text, a voice number and a face per id: the message shown and logged.
    void ShowMessage(const std::vector<std::string>& ids, const std::string& text, int voice,
                     const std::vector<std::optional<int>>& faces);

    // ---- State, for the game's layer and tests -----------------------------------------------
    lua_State* LuaState() const { return m_Lua; }
    const ScriptLimits& Limits() const { return m_Limits; }
    bool HasScriptThread() const { return m_Thread != nullptr; }
    const std::shared_ptr<DrawFunctionLayer>& Context() const { return m_Context; }
    const std::shared_ptr<InputFunctionLayer>& Input() const { return m_Input; }
    int InputState() const { return m_InputState; }
    int Selection() const { return m_Selection; }
    int ChoiceCount() const { return m_ChoiceCount; }
    int WaitCounter() const { return m_WaitCounter; }
    bool IsBusy() const { return m_Busy; }
    bool IsHidden() const { return m_Hidden; }
    bool IsFastForwarding() const { return m_FastForward; }
    bool StopFastFlag() const { return m_StopFast; }
    bool WaitMustFlag() const { return m_WaitMust; }
    bool StartGuard() const { return m_StartGuard; }
    const std::string& ScriptPath() const { return m_ScriptPath; }
    const std::vector<stCharaSlot>& CharaSlots() const { return m_CharaSlots; }
    const std::unordered_map<std::string, stCharaData>& CharaTable() const { return m_CharaTable; }
    std::size_t ImageCacheSize() const { return m_ImageCache.size(); }
    const boost::circular_buffer<stBacklogEntry>& Backlog() const { return m_Backlog; }

protected:
    // Resumes the script thread once; returns whether it is still suspended.
    bool ResumeScript();
    void DropThread();
    // A talk that cannot go on: its report was printed; the host waiting on IsFinished goes on.
    void FailTalk();
    void HandleMessageInput(bool& finish, bool& resume);
    void RunSkip();
    void CountStartGuard();
    ADVDrawLayer& DrawLayer() const { return *m_DrawLayer; }
    int MaxPosition() const;
    // The slot of a position index (0 to MaxPosition, checked by the caller).
    stCharaSlot& SlotAt(int index) { return m_CharaSlots[static_cast<std::size_t>(index)]; }
    int CheckedPosition(const std::string& id, std::optional<int> position) const;

    std::shared_ptr<DrawFunctionLayer> m_Context;
    std::shared_ptr<InputFunctionLayer> m_Input;
    stMessageSetting m_Settings;
    boost::circular_buffer<stBacklogEntry> m_Backlog;
    std::unordered_map<std::string, CSpriteSheet*> m_ImageCache;
    std::shared_ptr<ADVDrawLayer> m_DrawLayer;
    bool m_Finished = true;
    // The bounds of the state's memory and of each run of its scripts; made before the state and
    // outliving it.
    ScriptLimits m_Limits;
    lua_State* m_Lua = nullptr;
    // The running script's coroutine, anchored in the registry of m_Lua by m_ThreadRef.
    lua_State* m_Thread = nullptr;
    int m_ThreadRef = LUA_NOREF;
    bool m_Busy = false;
    int m_WaitCounter = 0;
    std::string m_ScriptPath;
    bool m_Start = false;
    bool m_ResumeAfterWait = false;
    bool m_StopFast = false;
    bool m_FastForward = false;
    bool m_Skip = false;
    bool m_DeferredMusic = false;
    int m_DeferredMusicKind = 0;
    bool m_WaitMust = false;
    int m_ChoiceCount = 0;
    int m_Selection = -1;
    int m_InputState = kStateMessage;
    int m_PreviousInputState = kStateMessage;
    bool m_Hidden = false;
    int m_ChoiceCursorSound = 0;
    int m_ChoiceDecideSound = 0;
    int m_StartGuardCounter = 0;
    bool m_StartGuard = false;
    bool m_AutoByScript = false;
    bool m_TimingsOverridden = false;
    int m_SavedCharacterWait = 0;
    int m_SavedPunctuationWait = 0;
    int m_SavedAfterMessageWait = 0;
    std::vector<stCharaSlot> m_CharaSlots;
    std::unordered_map<std::string, stCharaData> m_CharaTable;
    std::unordered_map<int, bool> m_MirrorTable;
};

/*
 * Runs a talk script as a Lua coroutine, driven one frame at a time from the player's input.
 * BuildScriptState makes a fresh state through m_Limits and opens the libraries and the API in one
 * protected call. It then runs the library and registry scripts and binds the game's API last.
 * RequestStart only sets flags; the next Update makes a thread anchored in the registry, loads the
 * script into it and resumes it. Each Update works out whether a reveal or wait is still running
 * (m_Busy), dispatches on the input state, and decides whether to finish the reveal or resume the
 * script.
 */
#include "talk/BasicADVLayer.hpp"

#include "app/cBgmManager.hpp"
#include "app/cSEManager.hpp"
#include "brimel/text/Utf.hpp"
#include "platform/Log.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/IDrawPhysicalLayer.hpp"
#include "talk/InputFunctionLayer.hpp"
#include "talk/LoadScriptFile.hpp"
#include "talk/MessageBuilders.hpp"
#include "talk/ReportLuaError.hpp"
#include "talk/ScriptLimits.hpp"

#include <algorithm>
#include <cstdio>

namespace {

// The auto toggle plays the player of this sound-effect id; no set ever creates it.
constexpr int kAutoToggleSoundEffect = 50;

// Pressed, Repeats and IsDown each wrap InputFunctionLayer::Test with one fixed button state, so
// the input code names the state it reads.
bool Pressed(const InputFunctionLayer& input, eADVButton button)
{
    return input.Test(button, eADVButtonState::Pressed);
}
bool Repeats(const InputFunctionLayer& input, eADVButton button)
{
    return input.Test(button, eADVButtonState::Repeat);
}
bool IsDown(const InputFunctionLayer& input, eADVButton button)
{
    return input.Test(button, eADVButtonState::Down);
}

// The report goes both to stdout, flushed at once, and to the platform log with a "talk script: "
// prefix.
void PrintAndLog(const std::string& report)
{
    std::printf("%s\n", report.c_str());
    std::fflush(stdout);
    platform::Log::Write("talk script: " + report);
}

// The whole state's libraries and API go in under one protected call: registering raises Lua
// errors (for example when memory runs out), and those need a protected caller.
int OpenStateProtected(lua_State* L)
{
    // The layer arrives as the single light-userdata argument; clearing the stack afterwards lets
    // each library open on an empty stack.
    auto* layer = static_cast<BasicADVLayer*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    // With its last argument set to 1, luaL_requiref sets the global and also leaves the library
    // table on the stack, so each call is followed by a pop to keep the stack empty.
    luaL_requiref(L, "_G", luaopen_base, 1);
    lua_pop(L, 1);
    ScriptLimits::RefuseFinalizers(L);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    lua_pop(L, 1);
    ScriptLimits::BoundLibraryCalls(L);
    InstallScriptFileFunctions(L);
    layer->RegisterScriptApi(L);
    return 0;
}

// Same pattern as OpenStateProtected, but only for the game's API, which BuildScriptState binds
// after both start-up scripts have run.
int RegisterGameApiProtected(lua_State* L)
{
    auto* layer = static_cast<BasicADVLayer*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    layer->RegisterGameScriptApi(L);
    return 0;
}

} // namespace

// The draw context takes ownership of the image and font layers. The backlog ring holds
// kBacklogSize (20) entries, so a 21st entry pushes out the oldest.
BasicADVLayer::BasicADVLayer(std::shared_ptr<IDrawPhysicalLayer> imageLayer,
                             std::shared_ptr<IFontPhysicalLayer> fontLayer,
                             std::shared_ptr<InputFunctionLayer> inputLayer)
    : m_Context(std::make_shared<DrawFunctionLayer>(std::move(imageLayer), std::move(fontLayer)))
    , m_Input(std::move(inputLayer))
    , m_Backlog(kBacklogSize)
{
}

BasicADVLayer::~BasicADVLayer()
{
    // The state first: scripts' objects may refer to draw objects and images below.
    if (m_Lua)
        lua_close(m_Lua);
    // m_Thread lived inside the closed state, so it is only forgotten here, never unreferenced.
    m_Lua = nullptr;
    m_Thread = nullptr;
    // Images the manager's shutdown did not take back (a program reset) go back here.
    ReleaseImageCache(m_Context->ImageLayer());
}

// ---- Life ---------------------------------------------------------------------------------------

bool BasicADVLayer::InitSlotsAndScript()
{
    // Positions run from 0 to GetMaxPosition inclusive, so a maximum of 2 gives three slots;
    // MaxPosition() later derives its value back from this count.
    m_DrawLayer = GetDrawLayer();
    m_DrawLayer->LoadImages();
    const int maxPosition = m_DrawLayer->GetMaxPosition();
    m_CharaSlots.clear();
    for (int i = 0; i <= maxPosition; ++i)
        {
        stCharaSlot slot;
        slot.position = i;
        m_CharaSlots.push_back(slot);
    }
    return BuildScriptState();
}

bool BasicADVLayer::BuildScriptState()
{
    // Closing the old state also destroys its thread and registry entries, which is why the
    // reference below is reset without luaL_unref.
    if (m_Lua) {
        lua_close(m_Lua);
        m_Lua = nullptr;
    }
    // The old thread lived in the closed state: forgotten, never popped from the new one.
    m_Thread = nullptr;
    // Resetting the ref to LUA_NOREF stops DropThread from unreferencing a stale index in the new
    // state.
    m_ThreadRef = LUA_NOREF;

    // m_Limits creates the state itself, so the memory bound covers it from its first allocation;
    // a null result means that allocation failed.
    lua_State* L = m_Limits.NewState();
    if (!L) {
        PrintAndLog("ERROR: no memory for a script state");
        return false;
    }
    // fail reports the error on top of L and closes L. It clears m_Lua only when m_Lua already
    // holds L, which is not yet true if the first protected call fails. It returns false so that
    // callers can write return fail().
    const auto fail = [&] {
        ReportLuaError(L);
        lua_close(L);
        if (m_Lua == L)
            m_Lua = nullptr;
        return false;
    };
    lua_pushcfunction(L, &OpenStateProtected);
    lua_pushlightuserdata(L, this);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK)
        return fail();
    // m_Lua is stored only once the libraries and API are in, and before the start-up scripts run;
    // from this point on, fail() also clears it.
    m_Lua = L;
    for (const char* script : {kLibraryScript, kRegistryScript}) {
        int status = LUA_OK;
        {
            // The Run scope covers both the load and the call, so each start-up script is bounded
            // as one run; the scope ends before the status is checked.
            ScriptLimits::Run run(m_Limits, L);
            status = LoadScriptFile(L, script);
            if (status == LUA_OK)
                status = lua_pcall(L, 0, LUA_MULTRET, 0);
        }
        if (status != LUA_OK) {
            m_Limits.ExplainFailure(L, status);
            return fail();
        }
        // Drops whatever the script returned (LUA_MULTRET) before the next script runs.
        lua_settop(L, 0);
    }
    lua_pushcfunction(L, &RegisterGameApiProtected);
    lua_pushlightuserdata(L, this);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK)
        return fail();
    return true;
}

// Only records the request. The next Update's m_Start block creates the thread, shows the window
// and resumes the script on that same frame.
void BasicADVLayer::RequestStart(const std::string& scriptPath)
{
    m_ScriptPath = scriptPath;
    m_Start = true;
    m_Finished = false;
}

void BasicADVLayer::DropThread()
{
    // After BuildScriptState has closed the state, the ref is already LUA_NOREF, so only the
    // fields are cleared.
    if (m_Lua && m_ThreadRef != LUA_NOREF)
        luaL_unref(m_Lua, LUA_REGISTRYINDEX, m_ThreadRef);
    m_ThreadRef = LUA_NOREF;
    m_Thread = nullptr;
}

void BasicADVLayer::FailTalk()
{
    DropThread();
    // Setting m_Finished ends a host's wait on IsFinished even though the script never reached its
    // end.
    m_Finished = true;
}

bool BasicADVLayer::ResumeScript()
{
    int status = LUA_OK;
    {
        ScriptLimits::Run run(m_Limits, m_Thread);
        // Each resume passes no arguments and runs under its own Run scope.
        status = lua_resume(m_Thread, nullptr, 0);
    }
    if (status == LUA_YIELD) {
        // Discards the yielded values so the thread's stack does not grow over many yields.
        lua_settop(m_Thread, 0);
        return true;
    }
    if (status == LUA_OK) {
        // A normal end of the script finishes the talk and releases its thread.
        m_Finished = true;
        DropThread();
        return false;
    }
    // Any other status is an error: it is explained and reported from the thread's stack, then the
    // talk fails.
    m_Limits.ExplainFailure(m_Thread, status);
    ReportLuaError(m_Thread);
    FailTalk();
    return false;
}

void BasicADVLayer::CountStartGuard()
{
    // Counts calls made in the message and script-auto states. Calls 1 to 50 raise the counter to
    // kStartGuardFrames, and the 51st call opens the guard. A script start resets both.
    if (m_StartGuardCounter < kStartGuardFrames)
        ++m_StartGuardCounter;
    else
        m_StartGuard = true;
}

void BasicADVLayer::Update()
{
    InputFunctionLayer& input = *m_Input;
    input.Update();
    bool finish = false;
    bool resume = false;

    // Input and starts are handled only while a talk runs; the wait handling, OnStep and object
    // stepping below run on every frame.
    if (!m_Finished) {
        if (!m_Hidden) {
            // m_Busy is true while the text is still revealing or a wait is counting down. While
            // the window is hidden, both m_Busy and the counter keep their last values.
            m_Busy = DrawLayer().GetRevealFramesLeft() != 0;
            if (m_WaitCounter != 0) {
                --m_WaitCounter;
                m_Busy = true;
            }
        }
        // A wait cut short further down resumes the script on the first frame that is no longer
        // busy, and that also ends a must-wait.
        if (!m_Busy && m_ResumeAfterWait) {
            resume = true;
            m_ResumeAfterWait = false;
            m_WaitMust = false;
        }
        // Cleared on every frame; HandleMessageInput sets it again only while FastForward is held.
        m_FastForward = false;

        if (Pressed(input, eADVButton::Reload)) {
            // A successful rebuild restarts m_ScriptPath in the start block below. A failed one
            // leaves no state and no start.
            m_Start = BuildScriptState();
        } else {
            switch (m_InputState) {
            case kStateMessage:
                HandleMessageInput(finish, resume);
                break;
            case kStateScriptAuto:
                CountStartGuard();
                // In this state the script advances on its own whenever auto is on and nothing is
                // busy.
                if (m_Settings.AutoFlag && !m_Busy)
                    resume = true;
                break;
            case kStateChoice:
                if (Repeats(input, eADVButton::Up)) {
                    MoveSelectCursor(false);
                    PlaySE(m_ChoiceCursorSound);
                } else if (Repeats(input, eADVButton::Down)) {
                    MoveSelectCursor(true);
                    PlaySE(m_ChoiceCursorSound);
                } else if (Pressed(input, eADVButton::Decide)) {
                    // Decide only counts once a choice is highlighted, so the cursor has to be
                    // moved first.
                    if (IsSelecting()) {
                        PlaySE(m_ChoiceDecideSound);
                        resume = true;
                    }
                } else if (Pressed(input, eADVButton::Hide)) {
                    // The window stays while a choice waits.
                } else if (Pressed(input, eADVButton::Backlog)) {
                    // The choice state is saved so that closing the backlog returns to the same
                    // choice.
                    m_PreviousInputState = m_InputState;
                    m_InputState = kStateBacklog;
                    DrawLayer().OpenBacklog();
                    DrawLayer().UpdateBacklogRows();
                }
                break;
            case kStateBacklog:
                if (Repeats(input, eADVButton::Up)) {
                    DrawLayer().ScrollBacklog(false);
                    DrawLayer().UpdateBacklogRows();
                } else if (Repeats(input, eADVButton::Down)) {
                    DrawLayer().ScrollBacklog(true);
                    DrawLayer().UpdateBacklogRows();
                } else if (Pressed(input, eADVButton::Decide) || Pressed(input, eADVButton::Cancel)
                           || Pressed(input, eADVButton::Backlog)) {
                    DrawLayer().CloseBacklog();
                    OnAdvance();
                    // Backlog closes on Decide, Cancel or Backlog, then the saved input state is
                    // restored.
                    m_InputState = m_PreviousInputState;
                }
                break;
            default:
                break;
            }
        }

        // After stopFast, a held FastForward blocks every finish and resume from any button until
        // a frame where FastForward reads Up, which clears the flag.
        if (m_StopFast) {
            if (input.Test(eADVButton::FastForward, eADVButtonState::Up))
                m_StopFast = false;
            else if ((finish || resume) && IsDown(input, eADVButton::FastForward))
                finish = resume = false;
        }

        // The start runs after the input handling. The new thread is pushed on m_Lua, then popped
        // into the registry by luaL_ref so that it stays alive while m_Thread points at it.
        if (m_Start) {
            if (m_Busy)
                OnAdvance();
            if (m_Lua) {
                DropThread();
                lua_State* thread = lua_newthread(m_Lua);
                m_ThreadRef = luaL_ref(m_Lua, LUA_REGISTRYINDEX);
                m_Thread = thread;
                int status = LUA_OK;
                {
                    ScriptLimits::Run run(m_Limits, thread);
                    status = LoadScriptFile(thread, m_ScriptPath);
                }
                if (status != LUA_OK) {
                    m_Limits.ExplainFailure(thread, status);
                    // The error value may not be a string; in that case an empty line is printed.
                    const char* message = lua_tostring(thread, -1);
                    PrintAndLog(message ? message : "");
                    FailTalk();
                } else {
                    m_Finished = false;
                    // The start guard counts again from zero for each script, so Hide waits 50
                    // counted frames.
                    m_StartGuardCounter = 0;
                    m_StartGuard = false;
                }
            } else {
                PrintAndLog("ERROR: no script state; " + m_ScriptPath + " does not run");
                m_Finished = true;
            }
            DrawLayer().ShowWindow();
            m_Start = false;
            // Forcing a resume runs the script up to its first yield on this same frame. When
            // loading failed, no thread is left and nothing resumes.
            resume = true;
        }
    }

    bool resumeNow = true;
    if (m_WaitMust) {
        finish = false;
    } else if (finish && m_WaitCounter != 0) {
        m_WaitCounter = 0;
        m_ResumeAfterWait = true;
        resumeNow = false;
    }

    // The resume needs a live thread. Any reveal still running is cut with OnAdvance first.
    if (resumeNow && resume && m_Thread) {
        if (m_Busy)
            OnAdvance();
        ResumeScript();
    }

    OnStep();
    // Objects step only while the window is shown, and they receive this frame's finish flag.
    if (!m_Hidden)
        m_Context->StepObjects(finish);
}

void BasicADVLayer::HandleMessageInput(bool& finish, bool& resume)
{
    InputFunctionLayer& input = *m_Input;
    CountStartGuard();
    // Decide has three outcomes. A hidden window is shown again and nothing else happens. During a
    // reveal, auto is switched off and the reveal finishes. Otherwise the script resumes.
    if (Pressed(input, eADVButton::Decide)) {
        if (m_Hidden) {
            DrawLayer().ShowWindowLayers();
            m_Hidden = false;
        } else if (m_Busy) {
            m_Settings.AutoFlag = 0;
            m_AutoByScript = false;
            DrawLayer().SetAutoIndicator(false);
            finish = true;
        } else {
            resume = true;
        }
    } else if (Pressed(input, eADVButton::Hide) && !m_Start && m_StartGuard) {
        if (m_Hidden) {
            DrawLayer().ShowWindowLayers();
            m_Hidden = false;
        } else {
            DrawLayer().HideWindowLayers();
            m_Hidden = true;
        }
    } else if (IsDown(input, eADVButton::FastForward)) {
        if (!m_Hidden) {
            m_FastForward = true;
            if (m_Busy)
                finish = true;
            else if (Repeats(input, eADVButton::FastForward))
                resume = true;
        }
    } else if (Pressed(input, eADVButton::Skip) && m_Thread) {
        RunSkip();
    } else if (Pressed(input, eADVButton::Auto) && !m_Hidden) {
        // Auto flips between 0 and 1. Turning it on sets m_AutoByScript, so Reset switches it off
        // again.
        m_Settings.AutoFlag = m_Settings.AutoFlag ? 0 : 1;
        m_AutoByScript = m_Settings.AutoFlag != 0;
        cSEManager::Player(kSoundEffectTable[kAutoToggleSoundEffect].variants[0]).Play();
        DrawLayer().SetAutoIndicator(m_Settings.AutoFlag != 0);
    } else if (Pressed(input, eADVButton::Backlog) && !m_Hidden) {
        // Opening the backlog from a message also finishes the current reveal.
        finish = true;
        m_PreviousInputState = m_InputState;
        m_InputState = kStateBacklog;
        DrawLayer().OpenBacklog();
        DrawLayer().UpdateBacklogRows();
    } else if (m_Settings.AutoFlag && !m_Busy) {
        resume = true;
    }
}

void BasicADVLayer::RunSkip()
{
    // IsSkipping reports true for the whole loop. m_DeferredMusic is cleared before the loop and
    // read after it, so only a request set during this skip starts cBgmManager.
    m_Skip = true;
    m_DeferredMusic = false;
    if (m_Busy)
        OnAdvance();
    // The whole skip happens in one frame, so it is one run for the script's bounds.
    ScriptLimits::SharedRun oneRun(m_Limits);
    int resumes = 0;
    while (!m_Finished && m_Thread) {
        // Resumes are counted before the check, so at most 10000 resumes run; the 10001st attempt
        // fails the talk.
        if (++resumes > kMaxSkipResumes) {
            // A script that waits for ever would otherwise hold the game in this loop.
            PrintAndLog("ERROR: " + m_ScriptPath + " did not reach its end within "
                        + std::to_string(kMaxSkipResumes) + " steps of a skip");
            FailTalk();
            break;
        }
        ResumeScript();
    }
    m_Skip = false;
    if (m_DeferredMusic)
        cBgmManager::Play(m_DeferredMusicKind);
}

void BasicADVLayer::Draw() { m_Context->DrawObjects(); }

void BasicADVLayer::Reset()
{
    if (m_DrawLayer)
        m_DrawLayer->Reset();
    m_WaitCounter = 0;
    // Ends the talk and clears the per-talk flags. The Lua state, the thread and the image cache
    // are kept.
    m_Finished = true;
    m_Busy = false;
    m_Start = false;
    m_ResumeAfterWait = false;
    m_StopFast = false;
    m_FastForward = false;
    m_Selection = -1;
    m_InputState = kStateMessage;
    m_PreviousInputState = kStateMessage;
    m_Hidden = false;
    // Auto turned on during the talk, and timings that were overridden, go back to the values
    // saved before the talk.
    if (m_AutoByScript) {
        m_Settings.AutoFlag = 0;
        if (m_DrawLayer)
            m_DrawLayer->SetAutoIndicator(false);
    }
    if (m_TimingsOverridden) {
        m_Settings.CharacterWait = m_SavedCharacterWait;
        m_Settings.PunctuationWait = m_SavedPunctuationWait;
        m_Settings.AfterMessageWait = m_SavedAfterMessageWait;
    }
    m_AutoByScript = false;
    m_TimingsOverridden = false;
    m_Backlog.clear();
    // Empties every slot but keeps its position index, so the slot count and MaxPosition stay
    // unchanged.
    for (stCharaSlot& slot : m_CharaSlots) {
        const int position = slot.position;
        slot = stCharaSlot();
        slot.position = position;
    }
    m_MirrorTable.clear();
}

// ---- Choices ---------------------------------------------------------------------------------

void BasicADVLayer::ClearSelect()
{
    m_Selection = -1;
    if (m_DrawLayer)
        m_DrawLayer->ClearChoices();
}

void BasicADVLayer::MoveSelectCursor(bool down)
{
    // With no choices there is nothing to move.
    if (m_ChoiceCount <= 0)
        return;
    if (m_Selection == -1) {
        // With nothing selected yet, Down picks the first choice and Up picks the last.
        m_Selection = down ? 0 : m_ChoiceCount - 1;
        DrawLayer().HighlightChoice(m_Selection);
        return;
    }
    // Adding m_ChoiceCount keeps the sum non-negative before the %. With 3 choices, Up from 0
    // gives (0 - 1 + 3) % 3 = 2. With a single choice, next equals the current selection and
    // nothing changes.
    const int next = (m_Selection + (down ? 1 : -1) + m_ChoiceCount) % m_ChoiceCount;
    if (next == m_Selection)
        return;
    DrawLayer().UnhighlightChoice(m_Selection);
    m_Selection = next;
    DrawLayer().HighlightChoice(m_Selection);
}

// ---- Draw list -----------------------------------------------------------------------------------

void BasicADVLayer::RemoveDepth(int depth) { m_Context->RemoveDepth(depth); }

void BasicADVLayer::ClearDrawObjects() { m_Context->Clear(); }

// ---- Images and builders --------------------------------------------------------------------------

CSpriteSheet* BasicADVLayer::CreateImage(const std::string& path)
{
    std::string key = path;
    // "bg\a.png" and "bg/a.png" share one key, and so one loaded image.
    std::replace(key.begin(), key.end(), '\\', '/');
    if (const auto found = m_ImageCache.find(key); found != m_ImageCache.end())
        return found->second;
    CSpriteSheet* image = m_Context->ImageLayer().LoadImage(Brimel::Utf8ToUtf16(key));
    // A null result is cached too, so a path that failed to load is not tried again until the
    // cache is released.
    m_ImageCache.emplace(key, image);
    return image;
}

void BasicADVLayer::ReleaseImageCache(IDrawPhysicalLayer& imageLayer)
{
    // Null entries are skipped; the map is emptied so a later CreateImage loads afresh.
    for (auto& [path, image] : m_ImageCache)
        if (image)
            imageLayer.FreeImage(image);
    m_ImageCache.clear();
}

void BasicADVLayer::ClearCharaTable() { m_CharaTable.clear(); }

std::shared_ptr<SentStringDrawObject> BasicADVLayer::BuildMessageDrawObject(const CADVPoint& position,
                                                                            const std::string& text, int voiceFrames,
                                                                            std::uint32_t colour, const CADVRect* wrap)
{
    // Forwards to the free builder with the shared draw context and this layer's message settings.
    return ::BuildMessageDrawObject(*m_Context, m_Settings, position, text, voiceFrames, colour, wrap);
}

std::shared_ptr<StringDrawObject> BasicADVLayer::BuildStringDrawObject(const std::string& text,
                                                                       const CADVPoint& position,
                                                                       const stMessageSetting& settings,
                                                                       const CADVRect* wrap, CADVRect& box)
{
    return ::BuildStringDrawObject(*m_Context, text, position, settings, wrap, box);
}

std::shared_ptr<IDrawObject> BasicADVLayer::BuildImageDrawObject(int depth, CSpriteSheet* image,
                                                                 const CADVPoint& position, const CADVRect& source,
                                                                 bool mirror)
{
    // Built with colour 0xFFFFFFFF and the mirror as flag 1 or 0, placed in the context at the
    // given depth, and also returned to the caller.
    auto object = CreateImageDrawObject(position, image, source, 0xFFFFFFFFu, mirror ? 1 : 0);
    m_Context->Put(depth, object);
    return object;
}

const stBacklogEntry& BasicADVLayer::BacklogEntry(std::size_t index) const
{
    // The ring keeps the oldest first; the draw layer counts from the newest.
    return m_Backlog[m_Backlog.size() - 1 - index];
}

-- Demo talk: dusk at the edge of Nook town. Mira, the lantern keeper, wakes the old owl Toto
-- to ask about the moon pieces that fell in the night, and sets out to gather them.
local adv = g_ADVObject
local marn = g_MarnWispADVObject

cWipeManagerObj:WipeSet(WipePaternNum.None)
adv:changeBGM(BGM_TOWN)
adv:drawBG(0)
adv:setMirror(POS_RIGHT, Facing(eDir.left))
adv:active(mira, POS_LEFT, 0)
adv:inactive(toto, POS_RIGHT, 0)
adv:wait(20)

adv:message(mira, T("トト、起きてる？　ゆうべ、月のかけらがまた落ちてきたんだって。",
                    "Toto, are you awake? They say moon pieces fell again last night."), 1)
adv:message(toto, T("ほう……。どうりで今夜の<rubi:つき>月</rubi>は欠けて見えるわけじゃ。",
                    "Hoo... So that is why the moon looks chipped tonight."), 1)
adv:messageWithVoice(mira, T("かけらを全部集めないと、森の扉は開かないんでしょう？",
                             "The forest doors won't open until every piece is found, right?"), 0, 2)
adv:messageWithVoice(toto, T("そのとおり。<red>ひとつ残らず</red>、じゃぞ。",
                             "Exactly. <red>Every last one</red>, mind you."), 1)

-- A moon piece rises between them, bobbing, while sparkles drift off it.
local piece = Picture(2, "talk/pic/moonpiece.png", 560, 300, 160, 160)
local bob = DrawEffect(4)
bob:move(0, 30, 0, -24, 0)
bob:move(30, 30, 0, 24, 0)
local float = DrawEffect()
float:loopPersistent(0, bob)
piece:SetDrawEffect(float)
piece:AddDrawEffect(FadeIn(15))
local spin = DrawEffect()
spin:rotatePersistent(0, 60, 6.2832, 0)
local sparkle = Picture(1, "talk/pic/sparkle.png", 700, 280, 48, 48)
sparkle:SetDrawEffect(spin)
local drift = DrawEffect()
drift:movePersistent(0, 1, 1, -2, 0)
drift:alphaPersistent(20, 1, -6, 0)
drift:colorPersistent(0, 1, -2, 0)
local ember = Picture(1, "talk/pic/sparkle.png", 540, 330, 48, 48, Facing(eDir.left))
ember:SetDrawEffect(drift)
ember:SetDelete(90)
cCharacterManagerObj:CreateEffect(640, 380, 1, 0, 0, 0, 255, 0, 1, 0, 0, 0)
adv:playSE(SE_JINGLE)
adv:message(mira, T("わあ、きれい……。これが月のかけら？", "Oh, how pretty... Is this a moon piece?"), 3)

-- Both of them, one line: the owl's face and Mira's laugh.
adv:messageMulti(mira .. ";" .. toto, T("ふふっ、ほんとに光ってる！", "Hee hee, it really glows!"), {3, 2})
adv:messageWithVoiceMulti(toto .. ";" .. mira, T("ほっほう、そうじゃろう。", "Hoo hoo, doesn't it just."), 1, {2, 0})

-- Toto hops closer; his picture turns a little and settles.
local owl = adv:getCharDrawObjByPos(POS_RIGHT)
if owl then
  local hop = DrawEffect()
  hop:move(0, 8, -30, -20, 0)
  hop:move(8, 8, 0, 20, 0)
  hop:rotate(0, 8, 0.1, 0)
  hop:rotate(8, 8, -0.1, 0)
  local twice = DrawEffect()
  twice:loop(0, 2, hop)
  owl:AddDrawEffect(twice)
end
adv:stopFast()
adv:message(toto, T("ただし、かけらは<size:44>おとり</size>にしか触れぬ場所にも落ちておる。",
                    "But some pieces lie where only your <size:44>decoy</size> can reach."), 3)

adv:setSelectMessage({T("すぐに集めに行く", "Go and gather them now"),
                      T("おとりのことをもっと聞く", "Ask more about the decoy")})
local answer = adv:getSelectResult()
adv:clearSelectMessage()

if answer == 1 then
  adv:message(toto, T("おとりは置いて、また呼び戻せる。重いブロックも押してくれるぞ。",
                      "Drop the decoy and call it back. It can hold down switches, too."), 4)
  adv:message(mira, T("なるほど、わたしが二人いるみたいなものね。", "I see. Like having two of me."), 2)
else
  adv:message(mira, T("じゃあ、すぐに行ってくる！", "Then I'm off right now!"), 2)
end

-- The sky darkens: the night cloak, the moon piece stays, the lantern shakes.
cWipeManagerObj:WipeSet(WipePaternNum.LeftFeed)
adv:waitMust(30)
cWipeManagerObj:WipeSet(WipePaternNum.None)
adv:drawBG(2)
adv:changeBGM(BGM_TALK_NIGHT)
adv:deleteChara(mira)
adv:active(miraCloak, POS_LEFT, 4)
local lantern = adv:getCharDrawObjByPos(POS_LEFT)
if lantern then
  local dim = DrawEffect()
  dim:color(0, 10, -40, 0)
  dim:color(10, 10, 40, 0)
  lantern:AddDrawEffect(dim)
  lantern:SetFinal()
end
piece:SetAlpha(200)
if piece:GetAlpha() == 200 and piece:GetCount() >= 0 then
  piece:SetColor("0xFFFFF0C0")
end
local source = piece:SetSrcRect()
source.Sx = 160
source.p.Px = 0
if piece:GetColor() ~= 0xFFFFF0C0 then
  piece:SetColor("0xFFFFFFFF")
end
adv:setAutoMode(true, 2, 10, 40)
adv:message(miraCloak, T("行ってきます、トト。夜明けまでには戻るから。", "I'm off, Toto. I'll be back by dawn."), 5)
adv:message(toto, T("気をつけてな。月はいつでも、おぬしを見ておる。", "Take care. The moon is always watching over you."), 0)
adv:setAutoMode(false)
adv:playSE(SE_CRACK)

-- The ending layout: a dark band across the picture, narration only, in light letters.
marn:setEndingMode(20)
marn:setMessagePos(140, 450)
adv:messageNoName(T("<color:0xFFF4ECD8>こうしてミラは、月のかけらを探す旅に出た。</color>",
                    "<color:0xFFF4ECD8>And so Mira set out to gather the moon pieces.</color>"))
marn:resetMessagePos()
piece:ClearEffect()
piece:SetDelete(0)
sparkle:SetDelete(1)
adv:deleteAllChara()
adv:waitMust(10)
marn:setDefaultMode(10)
cWipeManagerObj:WipeSet(WipePaternNum.NoneWhite)
adv:wait(15)

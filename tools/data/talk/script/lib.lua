-- Shared helpers of the talk scripts. The talk system runs this file once when it starts,
-- before regData.lua; every talk script may use what it defines.

-- The data set's language: the English data folder carries its own lang.lua over this one.
local readLanguage = loadfile("talk/script/lang.lua")
TALK_LANG = readLanguage and readLanguage() or "ja"

-- The text of the player's language. Every line a script shows is written in both.
function T(ja, en)
  if TALK_LANG == "en" then
    return en
  end
  return ja
end

-- Chara positions of the talk window (0 and 1 on the left, 2 and 3 on the right).
POS_LEFT = 0
POS_BACK_LEFT = 1
POS_RIGHT = 2
POS_BACK_RIGHT = 3

-- Music kinds of the game's music table.
BGM_TOWN = 21
BGM_TALK_NIGHT = 22

-- The talk layer's own sounds: 0 the stage-clear jingle, 1 the floor breaking.
SE_JINGLE = 0
SE_CRACK = 1

-- Whether a picture facing this way is drawn mirrored (the pictures face right).
function Facing(dir)
  return dir == eDir.left
end

-- A fade-in of a picture over the given frames.
function FadeIn(frames)
  local effect = DrawEffect()
  effect:alpha(0, 0, -255, 0)
  effect:alpha(0, frames, 255, 0)
  return effect
end

-- A picture of the talk folder at (x, y), its whole size w x h, at a depth of the draw list
-- (larger depths lie further back).
function Picture(depth, path, x, y, w, h, mirrored)
  local at = CADVPoint()
  at:set(x, y)
  local source = CADVRect()
  source:set(0, 0, w, h, 1)
  return g_ADVObject:drawImage(depth, path, at, source, mirrored or false)
end

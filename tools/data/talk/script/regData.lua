-- The talk charas, registered once when the talk system starts. Each folder holds picture
-- tables: setting.xml (a body template with faces cut from a bordered face sheet),
-- old_setting.xml (whole pictures cut from one sheet), or both.
local adv = g_ADVObject

-- Mira, the lantern keeper of Nook: faces 0-3 (standing) and 4-6 (lantern raised).
adv:regChara("mira", "talk/chara/mira", T("ミラ", "Mira"))
-- Toto, the old owl of the moon well: five faces cut from one sheet.
adv:regChara("toto", "talk/chara/toto", T("トト", "Toto"))
-- Mira in her night cloak: a template picture (faces 0-3) and sheet pictures (faces 4-5).
adv:regChara("miraCloak", "talk/chara\\mira_cloak", T("ミラ", "Mira"))

-- Pictures the talks draw, loaded before the first talk needs them.
adv:createCache("talk/pic/moonpiece.png")
local sparkle = adv:CreateImage("talk/pic/sparkle.png")
adv:ReleaseImage(sparkle)

/*
 * Holds the town figures' lines and the lookups over them. Base rows give each id a fixed line.
 * Counter rows give a follow-up line for an id range when the slot's talk counter for that group
 * equals a value. Two glyph rows build a line around one input glyph that depends on the keyboard
 * state. Every lookup scans its table in order and returns the first match, and every returned
 * string is cut to kTownMessageCapacity units. A compile-time check ties each counter row's range
 * to its counter group and fixes whether it carries text or a glyph row.
 */
#include "actors/town/TownMessageTable.hpp"

namespace {

// These are indexes into kTownGlyphMessages, so they must follow that table's row order: 0 is its
// first row and 1 its second.
constexpr std::int32_t kGlyphAxeDash = 0;
constexpr std::int32_t kGlyphHoldFacing = 1;

} // namespace

// Townsfolk talk about the tower, the ruins turned dungeon and the tricks of its rooms. A line
// keeps to what the balloon holds: about 15 full-width or 28 Latin characters.
constexpr std::array<TownMessageRow, kTownBaseMessageCount> kTownBaseMessages {{
    // The girls of the square.
    {0, u"この先にあるいせきがダンジョンになっちゃったー！ \nって町のみんなはおおさわぎ。 　きになる？ \nわたしもきになる。 ",
     u"The ruins past here turned into a dungeon!\nThat's what everyone in town is talking \nabout, anyway. Are you curious?\nYeah, I am too."},
    {1, u"つきのかけらを\nぜんぶあつめると\nへやのみちがひらくって。", u"Gather every moon piece\nin a room, and the way\non opens up. So they say!"},
    {2, u"デコイっていう\nみがわり人形、しってる？\nおいていけるんだよ。", u"Ever heard of the decoy?\nA little stand-in doll\nyou can leave behind."},
    {3, u"コインはひろっておくと\nあとでいいこと\nあるかもね。", u"Pick up the coins you see.\nThey might come in handy."},
    {4, u"わたし、いつか\nあの塔に\nのぼってみたいな。", u"Someday I want to climb\nthat tower over there."},
    // The market's stallholders.
    {10, u"いらっしゃい！\n冒険のおともに\nなにか買っていくかい？", u"Welcome! Need anything\nfor your adventure?"},
    {11, u"この町のパンは\nどこよりうまいぞ。", u"Our town's bread is the\nbest you'll ever eat."},
    {12, u"いせきがダンジョンに\nなってから\n商売はんじょうさ。", u"Since the ruins became a\ndungeon, business has\nnever been better."},
    {13, u"塔のふもとまで\n行った客がいてね。\nけっこうあぶないらしい。", u"A customer went as far as\nthe tower's foot. Says\nit's pretty dangerous."},
    {14, u"コインがたまったら\nまた来てくれよな。", u"Come back when you've\nsaved up some coins."},
    // The children.
    {20, u"ねえねえ、\nいっしょにあそぼ！", u"Hey, hey! Wanna play?"},
    {21, u"ジャンプして\nたかいところに\nのぼるのがすき！", u"I love jumping up\nonto high places!"},
    {22, u"ぼく、かくれんぼなら\nまけないよ。", u"Nobody beats me at\nhide-and-seek."},
    {23, u"おねえちゃん、\nどこからきたの？", u"Where are you from,\nmiss?"},
    {24, u"ねこさん、\nどこかにいないかなあ。", u"I wonder where the\nkitties went."},
    // The town guard.
    {30, u"ここから先は\n町の外だ。\n気をつけて行け。", u"Past here is outside\nthe town. Take care."},
    {31, u"いせきの見はりを\nしている。\nあやしい者はいないか？", u"I'm keeping watch on\nthe ruins. Seen anyone\nsuspicious?"},
    {32, u"まものは\n見た目より\nすばしこいぞ。", u"Monsters are quicker\nthan they look."},
    {33, u"見はりは\nたいくつなものさ。", u"Guard duty is a dull\nbusiness."},
    {34, u"塔の中は\nへやがつながって\nいるらしい。", u"Inside the tower, they\nsay the rooms all link\ntogether."},
    // The axe fighters.
    {40, u"", u""},
    {41, u"斧ってのは\n重いが\nいい武器だぜ。", u"An axe is heavy, but\nit's a fine weapon."},
    {42, u"いせきのまものは\n手ごわいぜ。", u"The ruin monsters are\ntough customers."},
    {43, u"きたえてるかい？\n体力は大事だぜ。", u"Keeping in shape?\nStamina matters."},
    {44, u"おれの斧さばき、\n見せてやりてえな。", u"Wish I could show you\nmy axe work."},
    // The mages.
    {50, u"", u""},
    {51, u"魔法の研究を\nしています。", u"I study magic."},
    {52, u"精霊の力は\nふしぎなものです。", u"The power of spirits\nis a curious thing."},
    {53, u"塔には古い魔法が\nねむっているとか。", u"They say old magic\nsleeps in the tower."},
    {54, u"魔法のうさぎは\n精霊の力で\n生まれたそうです。", u"The magic rabbits were\nborn of spirit power."},
    // The old hermit, seen only by those who have come far.
    {60, u"", u""},
    {61, u"ほう、わしが\n見えるのかね。", u"Oh? You can see me?"},
    {62, u"塔の上には\nなにがあるのか…\nわしも知らんのじゃ。", u""},
    {63, u"塔の上には\nなにがあるのか…\nわしも知らんのじゃ。", u""},
    {64, u"ふぉっふぉっ。\nまた来なされ。", u""},
    // Cats.
    {80, u"にゃー", u"Meow!"},
    {81, u"にゃーん", u"Mew."},
    {82, u"ごろごろ…", u"Purr..."},
    {83, u"みゃう？", u"Mrrow?"},
    {84, u"ふにゃあ", u"Nyaaa..."},
    // Dogs.
    {90, u"ワン！", u"Woof!"},
    {91, u"ワンワン！", u"Arf! Arf!"},
    {92, u"クゥーン", u"Whimper..."},
    {93, u"ハッハッ", u"Pant, pant."},
    {94, u"ワオーン！", u"Awoooo!"},
    // Farmers.
    {102, u"今年は\n豊作だよ。", u"Bumper harvest this\nyear."},
    {103, u"畑を\nうさぎに\nあらされてね。", u"Rabbits have been at\nmy fields."},
    {104, u"野菜をたべて\n元気をつけな。", u"Eat your vegetables.\nThey make you strong."},
    // Fishers.
    {112, u"湖の水は\nつめたいぞ。", u"The lake water's cold."},
    {113, u"今日は\nよくつれた。", u"Good catch today."},
    {114, u"水の中で\nあわがはじけるのを\n見たよ。", u"I saw bubbles pop\nunder the water."},
    // The town's historians.
    {122, u"この町の\n歴史を\n調べています。", u"I study the history\nof this town."},
    {123, u"いせきは\n大昔の神殿でした。", u"The ruins were once an\nancient temple."},
    {124, u"記録によれば\n塔は一夜で\nあらわれたそうです。", u"The records say the\ntower rose in a\nsingle night."},
    // The innkeeper.
    {133, u"宿屋へようこそ。\nゆっくり休んでいきな。", u"Welcome to the inn.\nRest up a while."},
    {134, u"旅のはなしを\nきかせておくれ。", u"Tell me tales of\nyour travels."},
    // Statues.
    {170, u"古い像が\nたっている。", u"An old statue stands\nhere."},
    {171, u"古い像が\nたっている。", u"An old statue stands\nhere."},
    {172, u"古い像が\nたっている。", u"An old statue stands\nhere."},
    {173, u"古い像が\nたっている。", u"An old statue stands\nhere."},
    {174, u"綺麗な像が祀られている。 ", u"It's a gorgeous statue."},
    // Signs.
    {500, u"※注意※\n\nこの先　望みの塔", u"Warning!\n\nTower of Desires Ahead.\n\n"},
    {501, u"※注意※\n\nこの先　商人の隠れ屋敷", u"Warning!\n\nMerchant's Hidden Mansions Ahead."},
    {502, u"※注意※\n\nこの先　運命の岐路", u"Warning!\n\nCrossroads of Fate Ahead."},
    {503, u"", u""},
    {504, u"", u""},
    {510, u"攻撃こそ最大の防御\n次からの４フロア\n武器だけ出現します",
     u"A good offense is the best defense.\nFor the next 4 floors,\nonly weapons will appear."},
    {511, u"一休みはいかが？\n次からの４フロア\n回復の泉があります", u"Need a breather?\nFor the next 4 floors,\nhealing springs await."},
    {512, u"コインざくざく\n次からの４フロア\nコインが多く出現します", u"Coins galore!\nFor the next 4 floors,\ncoins turn up more often."},
    {513, u"暗やみに注意\n次からの４フロア\n明かりが少なくなります", u"Mind the dark.\nFor the next 4 floors,\nlights are few."},
    {514, u"すべる床にご用心\n次からの４フロア\n氷の床が多くなります", u"Slippery footing!\nFor the next 4 floors,\nice floors are common."},
    {515, u"ばねだらけ\n次からの４フロア\nばねが多く出現します", u"Springs everywhere!\nFor the next 4 floors,\nsprings abound."},
    {516, u"静かな道のり\n次からの４フロア\nモンスターが減ります", u"A quiet road.\nFor the next 4 floors,\nfewer monsters appear."},
    {517, u"うさぎの巣\n次からの４フロア\nうさぎが出現します", u"Rabbit warren.\nFor the next 4 floors,\nrabbits will appear."},
    {518, u"宝さがし\n次からの４フロア\n宝箱が出現します", u"Treasure hunt!\nFor the next 4 floors,\ntreasure chests appear."},
    {519, u"熱い戦いがしたいですか？ \n次からの４フロア\nモンスターがたくさん出現します",
     u"Want an even fiercer battle?\nFor the next 4 floors,\nmonsters will appear in greater quantities."},
}};

// A counter row replaces a figure's base line when the figure's id lies in firstId..lastId and the
// slot's talk counter equals the row's value. A row without text names a glyph row instead. Values
// with no row, such as 0 or a value past a group's last row, leave the base line.
constexpr std::array<TownCounterMessageRow, kTownCounterMessageCount> kTownCounterMessages {{
    // The girls of the square: what they have heard of the ruins' rooms.
    {0, 4, 1, 1, u"また来てくれたの？\nうれしいな！", u"You came back to see me?\nThat makes me happy!"},
    {0, 4, 1, 2, u"いせきの中では\nへやごとぐるっと\nまわることがあるって。", u"In the ruins, they say\nwhole rooms turn over!"},
    {0, 4, 1, 3, u"回転スイッチにさわると\nへやがまわるらしいよ。", u"Touch a rotation switch\nand the room spins round."},
    {0, 4, 1, 4, u"はしっこから出ると\nはんたいから出てくる\nふしぎなへやもあるって。", u"Some rooms loop: run off\none side and you come\nback in at the other."},
    {0, 4, 1, 5, u"デコイを呼びもどすと\nかべをすりぬけて\nとんでかえってくるよ。", u"Call your decoy back and\nit flies home right\nthrough the walls."},
    {0, 4, 1, 6, u"ばねにのると\nびょーんって\nとぶんだよ！", u"Step on a spring and\nboing, up you go!"},
    {0, 4, 1, 7, u"トゲにはぜったい\nさわっちゃだめだよ。", u"Never, ever touch\nthe spikes. Got it?"},
    {0, 4, 1, 8, u"ねえ、また\nおはなししようね。", u"Let's talk again\nsometime, okay?"},
    {0, 4, 1, 9, u"うさぎのまものを\nつかまえようとしちゃ\nだめだからね。", u"Don't try to catch\nthe magic rabbits.\nThey bite!"},
    {0, 4, 1, 10, u"チェックポイントを\nとおっておくと\nやりなおしがらくだよ。", u"Pass a checkpoint and\nyou won't have to start\nall over again."},
    {0, 4, 1, 11, u"いつもきてくれて\nありがとね！", u"Thanks for always\nstopping by!"},
    // The stallholders: the gimmicks their customers tell of.
    {10, 14, 2, 1, u"おっ、また会ったね。\nきょうも元気そうだ。", u"Oh, you again! Looking\nlively today."},
    {10, 14, 2, 2, u"氷のゆかは\nよくすべるから\n気をつけな。", u"Ice floors are slippery.\nWatch your step."},
    {10, 14, 2, 3, u"ベルトのゆかは\n上にのったものを\nはこんでいくんだ。", u"Conveyor belts carry\nalong whatever stands\non them."},
    {10, 14, 2, 4, u"矢印のパネルに\nのると、いきおいよく\nすべっていくぞ。", u"Step on an arrow panel\nand off you slide!"},
    {10, 14, 2, 5, u"カギを見つけたら\nとびらまで\nもっていきな。", u"Found a key? Take it\nto the door it opens."},
    {10, 14, 2, 6, u"うごくリフトは\nタイミングが大事だ。", u"With moving lifts,\ntiming is everything."},
    {10, 14, 2, 7, u"灯ろうの明かりは\nきれいだろう？", u"Pretty, those lanterns,\naren't they?"},
    {10, 14, 2, 8, u"のこぎりは\nブロックまで\nけずっちまうんだと。", u"They say the saws cut\nright through blocks."},
    {10, 14, 2, 9, u"スイッチをおすと\nどこかのブロックが\nあらわれるらしい。", u"Press a switch and\nblocks appear somewhere."},
    {10, 14, 2, 10, u"砲台の弾は\nよけるにかぎる。", u"Turret shots? Best\njust to dodge them."},
    {10, 14, 2, 11, u"いつもありがとうよ。\nまたよってくれ。", u"Thanks as always.\nDrop by again!"},
    // The children: what they saw.
    {20, 24, 3, 1, u"またきた！\nあそんでくれるの？", u"You're back! Will you\nplay with me?"},
    {20, 24, 3, 2, u"スライムみたいな\nもうひとりのきみを\nみたよ！", u"I saw another you,\nall green and wobbly!"},
    {20, 24, 3, 3, u"へやがくるっと\nまわったら\nめがまわっちゃう。", u"When the room spins\nround I get so dizzy."},
    {20, 24, 3, 4, u"はしからでたら\nはんたいから\nでてきたよ！", u"I ran off the edge and\ncame back from the\nother side!"},
    {20, 24, 3, 5, u"いぬさんと\nかけっこしたんだ。", u"I raced the doggy!"},
    {20, 24, 3, 6, u"つきのかけら、\nきらきらしてて\nきれいだね。", u"Moon pieces are so\nsparkly and pretty."},
    {20, 24, 3, 7, u"ぼくもおとなに\nなったら\n塔にのぼるんだ。", u"When I grow up, I'll\nclimb the tower too."},
    {20, 24, 3, 8, u"きょうも\nたのしかった！", u"Today was fun too!"},
    // The guard: advice for the tower's rooms.
    {30, 34, 4, 1, u"またお前か。\n元気そうで\nなによりだ。", u"You again. Glad to see\nyou're well."},
    {30, 34, 4, 2, u"トゲのついた玉は\n転がってくるぞ。", u"Spiked balls come\nrolling. Stay clear."},
    {30, 34, 4, 3, u"ばねはものも\nはじきとばすんだ。", u"Springs launch things\nas well as people."},
    {30, 34, 4, 4, u"見わたしボタンで\nへやぜんたいを\n見られるそうだ。", u"They say the look\nbutton shows you the\nwhole room."},
    {30, 34, 4, 5, u"スクロールスイッチで\n画面がうごく\nへやもある。", u"In some rooms a scroll\nswitch moves the view."},
    {30, 34, 4, 6, u"ロックブロックが\n画面を止めるんだと。", u"Lock blocks stop the\nview from scrolling."},
    {30, 34, 4, 7, u"ワープの光に入ると\nべつの場所へ\nとばされるぞ。", u"Step into a warp light\nand it sends you\nsomewhere else."},
    {30, 34, 4, 8, u"交代パネルは\nデコイと場所を\nいれかえるんだ。", u"A swap panel trades\nplaces with your decoy."},
    {30, 34, 4, 9, u"おれも昔は\n冒険者だったのさ。", u"I was an adventurer\nmyself, once."},
    {30, 34, 4, 10, u"また顔を見せに来い。\nまってるぞ。", u"Come show your face\nagain. I'll be here."},
    // The axe fighters.
    {40, 44, 5, 1, u"おう、また来たな。", u"Hey, back again, huh?"},
    {40, 44, 5, 2, u"力まかせじゃだめだ。\nあいてをよく見な。", u"Brute force won't do.\nWatch your opponent."},
    {40, 44, 5, 3, u"うさぎのまものには\nおいかけてくるやつも\nいるぞ。", u"Some of the magic\nrabbits will chase you."},
    {40, 44, 5, 4, nullptr, nullptr, kGlyphAxeDash},
    {40, 44, 5, 5, u"ダッシュのあとは\nすぐにジャンプだ。", u"After a dash, jump\nright away."},
    {40, 44, 5, 6, u"武器の手入れは\nかかさねえ。", u"I never skip caring\nfor my weapons."},
    {40, 44, 5, 7, u"またな！\nがんばれよ！", u"See you! Keep at it!"},
    // The mages.
    {50, 54, 6, 1, u"また会いましたね。", u"We meet again."},
    {50, 54, 6, 2, u"氷の弾は\nまものを\nこおらせます。", u"Ice shots freeze\nmonsters solid."},
    {50, 54, 6, 3, u"星くずのレーザーには\nふれないように。", u"Don't touch the\nstardust lasers."},
    {50, 54, 6, 4, u"色のスイッチで\n同じ色のブロックが\nかわります。", u"A colour switch changes\nthe blocks of its colour."},
    {50, 54, 6, 5, nullptr, nullptr, kGlyphHoldFacing},
    {50, 54, 6, 6, u"かくれたブロックは\nさわると\nあらわれます。", u"Hidden blocks appear\nwhen you touch them."},
    {50, 54, 6, 7, u"こわれるブロックは\nのると\nくずれます。", u"Crumbling blocks give\nway when you stand\non them."},
    {50, 54, 6, 8, u"おちるリフトでは\nぐずぐずしないこと。", u"On a falling lift,\ndon't dawdle."},
    {50, 54, 6, 9, u"魔力がつきると\nたいへんです。", u"Running out of magic\nis no fun."},
    {50, 54, 6, 10, u"ほうきで空を\nとんでみたいですね。", u"I'd love to fly on\na broom someday."},
    {50, 54, 6, 11, u"研究がすすんだら\nおしえてあげます。", u"I'll tell you more as\nmy research goes on."},
    {50, 54, 6, 12, u"いつでも\nたずねてください。", u"Visit me anytime."},
    // The old hermit speaks only in his own tongue; his last rows are silent.
    {60, 64, 7, 1, u"わしはむかし\nこの町を\nまもっておったのじゃ。", u""},
    {60, 64, 7, 2, u"月のかけらは\n塔の力の\nかけらでもある。", u""},
    {60, 64, 7, 3, u"おぬしなら\nきっと塔の上まで\nたどりつけよう。", u""},
    {60, 64, 7, 4, u"", u""},
    {60, 64, 7, 5, u"", u""},
    {60, 64, 7, 6, u"", u""},
    {60, 64, 7, 7, u"", u""},
}};

// Each glyph row splits its text around one glyph chosen by the row's rule and the input state.
// The keyboard glyph or the pad glyph goes between the before and after halves of the chosen
// language.
constexpr std::array<TownGlyphMessageRow, 2> kTownGlyphMessages {{
    {GlyphRule::KeyboardIsOne, u'\u2461', u'\u24B7', u"　斧は振ったあとの隙がでかいんだよな。 \nそこで",
     u"ボタンを使ってダッシュだ。 \n隙を消して相手と間合いをとったりできるぜ。 \n活用してみてくれよな！ ",
     u"Axes leave you pretty vulnerable after a \n\nswing. That's when you use the ",
     u" button \nto dash. You can make up for the \nslowness and reassess your spacing.\nMake good use of dashing!"},
    {GlyphRule::KeyboardNonZero, u'\u2465', u'\u24C7', u"",
     u"を押すと向きを固定できるようです。 \n相手の方向に魔法を撃ちながら\n下がりたいときなどに有効そうですね。 ",
     u"You can stop yourself from changing \n\ndirections by holding ",
     u"\nIt's good for situations where you want to \nwithdraw from the enemy\nand keep shooting magic at them."},
}};

namespace {

// Returns the value of the first range that holds id, or 0 when none does. It takes any table of
// TownIdRangeRow, so it serves both kTalkCounterOfIds and kMessageCounts, and it is constexpr so
// the check below can run at compile time.
constexpr std::int32_t ValueForId(const auto& table, std::int32_t id)
{
    for (const TownIdRangeRow& row : table)
        if (id >= row.firstId && id <= row.lastId)
            return row.value;
    // A range whose value is 0 therefore behaves exactly like an id that is in no range.
    return 0;
}

// For every counter row, checks that both ends of its id range map to the row's own counter group,
// and that the row has text in both languages exactly when it has no glyph row.
constexpr bool CounterRowsMatchTheirGroups()
{
    for (const TownCounterMessageRow& row : kTownCounterMessages) {
        // For example, a row for ids 10-14 passes only if the lookup gives the row's counter for
        // both 10 and 14.
        if (ValueForId(kTalkCounterOfIds, row.firstId) != row.counter || ValueForId(kTalkCounterOfIds, row.lastId) != row.counter)
            return false;
        // A glyphRow of 0 or more must come with both texts null, and a negative glyphRow with
        // both texts set; one text without the other fails.
        if ((row.glyphRow >= 0) != (row.japanese == nullptr) || (row.japanese == nullptr) != (row.english == nullptr))
            return false;
    }
    return true;
}
// A table edit that breaks either rule stops the build.
static_assert(CounterRowsMatchTheirGroups(), "a counter row's ids must advance its counter; glyph rows carry no text");

// Cuts the text to kTownMessageCapacity UTF-16 units; shorter text passes through unchanged.
std::u16string Capped(std::u16string text)
{
    // size() counts UTF-16 units, not characters.
    if (text.size() > kTownMessageCapacity)
        text.resize(kTownMessageCapacity);
    return text;
}

} // namespace

// A result of 0 means the id belongs to no counter group, and callers then skip both counting and
// counter lines.
std::int32_t TalkCounterOf(std::int32_t id) { return ValueForId(kTalkCounterOfIds, id); }

// The per-group count that CountTalk wraps the counter against; 0 for ids in no range.
std::int32_t MessageCountOf(std::int32_t id) { return ValueForId(kMessageCounts, id); }

// Matches the exact id, and the first row wins. Ids such as 5-9 have no row and return null, so
// the caller keeps its previous text.
const TownMessageRow* FindBaseMessage(std::int32_t id)
{
    for (const TownMessageRow& row : kTownBaseMessages)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Returns the first row whose range holds id and whose value equals the counter. Counter 0 finds
// no row, because every row's value is 1 or more.
const TownCounterMessageRow* FindCounterMessage(std::int32_t id, std::int32_t value)
{
    for (const TownCounterMessageRow& row : kTownCounterMessages)
        if (id >= row.firstId && id <= row.lastId && row.value == value)
            return &row;
    return nullptr;
}

// Picks the Japanese or English string and caps it; a row with empty strings gives empty text.
std::u16string TownMessageText(const TownMessageRow& row, bool japanese)
{
    return Capped(japanese ? row.japanese : row.english);
}

// Counter rows with text pass through like base rows, while glyph rows are assembled from their
// row in kTownGlyphMessages.
std::u16string TownMessageText(const TownCounterMessageRow& row, bool japanese, int keyboardInUse)
{
    // A negative or too-large glyph index falls back to the row's own text. When either text
    // pointer is null the result is an empty string, so a null pointer is never turned into a
    // string.
    if (row.glyphRow < 0 || row.glyphRow >= static_cast<std::int32_t>(kTownGlyphMessages.size()))
        return Capped(row.japanese && row.english ? (japanese ? row.japanese : row.english) : u"");
    // The glyph row supplies both halves in both languages and both glyphs; the counter row only
    // chose which glyph row to use.
    const TownGlyphMessageRow& g = kTownGlyphMessages[static_cast<std::size_t>(row.glyphRow)];
    // KeyboardIsOne takes the keyboard glyph only when keyboardInUse is exactly 1, and
    // KeyboardNonZero for any nonzero value. So with keyboardInUse 2 the first rule gives the pad
    // glyph and the second the keyboard glyph.
    const bool keyboard = g.rule == GlyphRule::KeyboardIsOne ? keyboardInUse == 1 : keyboardInUse != 0;
    const char16_t glyph = keyboard ? g.keyboardGlyph : g.padGlyph;
    // The text is the before half, one glyph unit, then the after half, all in the chosen
    // language; the cap applies to the joined text.
    std::u16string text = japanese ? g.japaneseBefore : g.englishBefore;
    text += glyph;
    text += japanese ? g.japaneseAfter : g.englishAfter;
    return Capped(std::move(text));
}

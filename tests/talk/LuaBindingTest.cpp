// The script binding on small classes of its own: overloads by argument count, constants,
// properties that write through, optional arguments, a method that yields, exceptions and wrong
// argument types as Lua errors that name the function, single inheritance and dynamic classes,
// light userdata and host-owned globals.
#include "talk/LuaClass.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {
// An empty type whose pointers the host hands out and takes back.
struct TestImage
{
};
} // namespace

// This specialization marks TestImage pointers as light userdata instead of a bound class. It is
// written outside the anonymous namespace because an explicit specialization must be declared in a
// namespace that encloses LuaBind.
template <>
struct LuaBind::IsLightType<TestImage> : std::true_type
{
};

namespace {

// Its two constructors are registered as overloads of different argument counts, and the call
// picks one by count.
struct Point
{
    Point() = default;
    Point(float x, float y) : X(x), Y(y) {}
    float X = 0.0f;
    float Y = 0.0f;
};

// Its member p is exposed as a property, so script writes such as b.p.X land inside the box.
struct Box
{
    Box() = default;
    Box(float x, float y, float w, float h) : p(x, y), W(w), H(h) {}
    Point p;
    float W = 0.0f;
    float H = 0.0f;
};

// The constructor and destructor of Shape keep this count. It returns to 0 only when every shared
// holder has let go.
int g_ShapesAlive = 0;

// Kind is virtual so a base binding runs Picture's override. Area's optional allows one or two
// arguments. Echo shows number conversion, and Fail throws.
struct Shape
{
    Shape() { ++g_ShapesAlive; }
    virtual ~Shape() { --g_ShapesAlive; }
    virtual std::string Kind() const { return "shape"; }
    int Area(int scale, std::optional<int> extra) const { return 10 * scale + extra.value_or(0); }
    int Echo(int n) const { return n; }
    void Fail(const std::string& why) { throw std::runtime_error("shape failed: " + why); }
    int steps = 0;
};

// A derived class bound with Shape as its base. Source returns a reference, so script writes reach
// this object's own box.
struct Picture final : Shape
{
    std::string Kind() const override { return "picture"; }
    Box& Source() { return source; }
    Box source {1, 2, 3, 4};
};

// The host side: makes shapes, counts yields, hands out images.
struct Host
{
    // Returned through a shared_ptr<Shape>, yet the script still gets Picture's methods.
    std::shared_ptr<Shape> MakePicture() { return std::make_shared<Picture>(); }
    std::shared_ptr<Shape> MakeShape() { return std::make_shared<Shape>(); }
    // A null shared pointer, which reaches the script as nil.
    std::shared_ptr<Shape> None() { return nullptr; }
    // Bound with Yield::Yes below, so each call adds to stepped and then suspends the calling
    // coroutine.
    void Step(int n) { stepped += n; }
    TestImage* Image() { return &image; }
    bool IsImage(TestImage* p) { return p == &image; }
    // Returns 2 for a picture and 1 otherwise, so a test can tell whether a derived object arrived
    // where a Shape is expected.
    int Measure(const Shape& shape) { return shape.Kind() == "picture" ? 2 : 1; }
    int stepped = 0;
    TestImage image;
};

// Runs under lua_pcall from SetUp, so a failure while binding comes back as an error status.
// Argument 1 is the host as light userdata.
int BindAll(lua_State* L)
{
    auto* host = static_cast<Host*>(lua_touserdata(L, 1));
    using namespace LuaBind;
    LuaClass<Point>(L, "Point").constructor<>().constructor<float, float>().property("X", &Point::X).property("Y", &Point::Y);
    LuaClass<Box>(L, "Box")
        .constructor<>()
        .constructor<float, float, float, float>()
        .property("p", &Box::p)
        .property("W", &Box::W)
        .method("set", +[](Box& b, float x, float y, float w, float h, float scale) {
            // The captureless lambda (made a function pointer by the unary +) takes the Box by
            // reference as self. For example, set(1, 2, 10, 20, 0.5) leaves W at 10 * 0.5 = 5.
            b.p = Point(x, y);
            b.W = w * scale;
            b.H = h * scale;
        });
    LuaClass<Shape>(L, "Shape")
        .constructor<>()
        .constant("big", 7)
        .method("Kind", &Shape::Kind)
        .method("Area", &Shape::Area)
        .method("Echo", &Shape::Echo)
        .method("Fail", &Shape::Fail);
    // Naming Shape as base lets Picture objects use Shape's methods and pass where a Shape is
    // expected.
    LuaClass<Picture, Shape>(L, "Picture").method("Source", &Picture::Source);
    LuaClass<Host>(L, "Host")
        .method("MakePicture", &Host::MakePicture)
        .method("MakeShape", &Host::MakeShape)
        .method("None", &Host::None)
        .method("Step", &Host::Step, Yield::Yes)
        .method("Image", &Host::Image)
        .method("IsImage", &Host::IsImage)
        .method("Measure", &Host::Measure);
    // Exposes the fixture's own Host as the global host, so tests can read host.stepped directly.
    SetGlobalObject(L, "host", host);
    return 0;
}

class LuaBindingTest : public ::testing::Test
{
protected:
    // Only the base library is opened. Then BindAll is called with the host's address, and any
    // binding error message is printed.
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_requiref(L, "_G", luaopen_base, 1);
        lua_pop(L, 1);
        lua_pushcfunction(L, &BindAll);
        lua_pushlightuserdata(L, &host);
        ASSERT_EQ(lua_pcall(L, 1, 0, 0), LUA_OK) << lua_tostring(L, -1);
    }
    void TearDown() override { lua_close(L); }

    // Runs a chunk; returns "" or the error message.
    std::string Run(const std::string& code)
    {
        // The chunk name "=test" makes messages read "test:1: …". Either a load or a run failure
        // leaves its message on top.
        if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        return "";
    }
    // lua_tonumber gives 0 for nil, so an unset global reads as 0.0.
    double Number(const char* global)
    {
        lua_getglobal(L, global);
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    std::string String(const char* global)
    {
        lua_getglobal(L, global);
        std::string v = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
        lua_pop(L, 1);
        return v;
    }

    lua_State* L = nullptr;
    Host host;
};

// Point(1) matches no registered arity. Point('a', 2) matches the two-argument one by count but
// fails its first conversion.
TEST_F(LuaBindingTest, ConstructorsAreChosenByArgumentCount)
{
    EXPECT_EQ(Run("a = Point() b = Point(3, 4.5) ax, bx, by = a.X, b.X, b.Y"), "");
    EXPECT_EQ(Number("ax"), 0.0);
    EXPECT_EQ(Number("bx"), 3.0);
    EXPECT_EQ(Number("by"), 4.5);
    EXPECT_EQ(Run("Point(1)"), "test:1: no overload of 'Point' takes 1 arguments");
    EXPECT_EQ(Run("Point('a', 2)"), "test:1: bad argument #1 to 'Point' (number expected, got string)");
    EXPECT_EQ(Run("k = Shape.big"), "");
    EXPECT_EQ(Number("k"), 7.0);
}

// p refers into b's member. Writes through p and through b.p reach the same Point.
TEST_F(LuaBindingTest, MemberObjectsWriteThroughAndKeepTheirOwnerAlive)
{
    EXPECT_EQ(Run("b = Box(1, 2, 3, 4) p = b.p p.X = 9 b.p.Y = 8 x, y = b.p.X, b.p.Y"), "");
    EXPECT_EQ(Number("x"), 9.0);
    EXPECT_EQ(Number("y"), 8.0);
    // The reference outlives every other handle on its box.
    EXPECT_EQ(Run("b = nil collectgarbage() collectgarbage() p.X = 5 x = p.X"), "");
    // p still works after b is dropped and two full collections run, so the reference kept the box
    // alive.
    EXPECT_EQ(Number("x"), 5.0);
    // Assigning a member object copies the value in.
    EXPECT_EQ(Run("b = Box() b.p = Point(6, 7) x = b.p.Y b:set(1, 2, 10, 20, 0.5) w = b.W"), "");
    // Assigning Point(6, 7) to b.p copies the value into the box.
    EXPECT_EQ(Number("x"), 7.0);
    EXPECT_EQ(Number("w"), 5.0);
    // A method returning a reference writes through to the C++ object that holds it.
    EXPECT_EQ(Run("pic = host:MakePicture() pic:Source().W = 77 pic:Source().p.X = 11 w = pic:Source().W"), "");
    EXPECT_EQ(Number("w"), 77.0);
    EXPECT_EQ(Run("nope = Box() nope.Q = 1"), "test:1: no writable property 'Q' in class Box");
}

TEST_F(LuaBindingTest, OptionalTrailingArguments)
{
    // Area(2) gives 10*2+0 = 20, Area(2, 5) gives 25, and an explicit nil counts as an absent
    // extra, giving 20.
    EXPECT_EQ(Run("s = Shape() a = s:Area(2) b = s:Area(2, 5) c = s:Area(2, nil)"), "");
    EXPECT_EQ(Number("a"), 20.0);
    EXPECT_EQ(Number("b"), 25.0);
    EXPECT_EQ(Number("c"), 20.0);
    EXPECT_EQ(Run("Shape():Area()"), "test:1: wrong number of arguments to 'Shape:Area' (1 to 2 expected, got 0)");
    EXPECT_EQ(Run("Shape():Area(1, 2, 3)"), "test:1: wrong number of arguments to 'Shape:Area' (1 to 2 expected, got 3)");
    // Numbers of any kind become the parameter's type, saturating; NaN gives 0.
    EXPECT_EQ(Run("s = Shape() d = s:Echo(1e300) e = s:Echo(0/0) f = s:Echo(2.9) g = s:Echo(-1e300) "
                  "h = s:Echo(1 << 40)"),
              "");
    // 1e300 saturates to the int maximum, NaN becomes 0, 2.9 truncates to 2, -1e300 gives the int
    // minimum, and the integer 1 << 40 also saturates.
    EXPECT_EQ(Number("d"), 2147483647.0);
    EXPECT_EQ(Number("e"), 0.0);
    EXPECT_EQ(Number("f"), 2.0);
    EXPECT_EQ(Number("g"), -2147483648.0);
    EXPECT_EQ(Number("h"), 2147483647.0);
}

// The first resume runs Step(3) and suspends before after = 1 is reached. The second sets after,
// runs Step(4) to reach 7 and suspends again. The third finishes.
TEST_F(LuaBindingTest, AYieldingMethodSuspendsTheCoroutineAfterItsBody)
{
    lua_State* thread = lua_newthread(L);
    const std::string code = "host:Step(3) after = 1 host:Step(4)";
    ASSERT_EQ(luaL_loadbuffer(thread, code.data(), code.size(), "=co"), LUA_OK);
    EXPECT_EQ(lua_resume(thread, nullptr, 0), LUA_YIELD);
    EXPECT_EQ(host.stepped, 3) << "the body ran before the yield";
    EXPECT_EQ(Number("after"), 0.0);
    EXPECT_EQ(lua_resume(thread, nullptr, 0), LUA_YIELD);
    EXPECT_EQ(host.stepped, 7);
    EXPECT_EQ(Number("after"), 1.0);
    EXPECT_EQ(lua_resume(thread, nullptr, 0), LUA_OK);
    // Removes the thread that lua_newthread pushed onto L.
    lua_pop(L, 1);
    // Outside a coroutine the yield is an error, not a crash.
    EXPECT_EQ(Run("host:Step(1)"), "attempt to yield from outside a coroutine");
}

TEST_F(LuaBindingTest, ExceptionsAndBadArgumentsBecomeLuaErrorsNamingTheCall)
{
    EXPECT_EQ(Run("local s = Shape()\ns:Fail('why')"), "test:2: shape failed: why");
    EXPECT_EQ(Run("Shape():Fail(3)"), "test:1: bad argument #1 to 'Shape:Fail' (string expected, got number)");
    // The dot call passes a Point as self, which is reported apart from ordinary argument errors.
    EXPECT_EQ(Run("Shape().Fail(Point(), 'x')"),
              "test:1: calling 'Shape:Fail' on bad self (Shape expected, got Point)");
    EXPECT_EQ(Run("host:Measure(Point())"), "test:1: bad argument #1 to 'Host:Measure' (Shape expected, got Point)");
    EXPECT_EQ(Run("host:Measure()"), "test:1: wrong number of arguments to 'Host:Measure' (1 expected, got 0)");
    // pcall inside the script catches them like any Lua error.
    EXPECT_EQ(Run("ok, msg = pcall(function() Shape():Fail('x') end)"), "");
    EXPECT_EQ(String("msg"), "test:1: shape failed: x");
    // The metatable is hidden, and getmetatable returns the string "locked" in its place.
    EXPECT_EQ(Run("m = getmetatable(Shape())"), "");
    EXPECT_EQ(String("m"), "locked");
}

TEST_F(LuaBindingTest, InheritanceAndTheMostDerivedBoundClass)
{
    // Area(3) on a picture runs the base method: 10*3 = 30.
    EXPECT_EQ(Run("pic = host:MakePicture() k = pic:Kind() a = pic:Area(3) m = host:Measure(pic) "
                  "s = host:MakeShape() hasSource = s.Source == nil n = host:None()"),
              "");
    EXPECT_EQ(String("k"), "picture") << "a base method, called virtually";
    EXPECT_EQ(Number("a"), 30.0);
    EXPECT_EQ(Number("m"), 2.0) << "a derived object where the base is expected";
    lua_getglobal(L, "hasSource");
    EXPECT_TRUE(lua_toboolean(L, -1)) << "a plain shape has no picture methods";
    lua_getglobal(L, "n");
    EXPECT_TRUE(lua_isnil(L, -1)) << "a null shared pointer is nil";
    lua_pop(L, 2);
    // Once the script drops its handles and two collections run, every Shape and Picture made
    // through the host is destroyed.
    EXPECT_EQ(Run("pic = nil s = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(g_ShapesAlive, 0) << "shared holders release their objects";
}

TEST_F(LuaBindingTest, ImagesTravelAsLightUserdata)
{
    // Returns the host's image and passes it back, then passes nil, which does not compare equal
    // to the host's image.
    EXPECT_EQ(Run("img = host:Image() same = host:IsImage(img) none = host:IsImage(nil) t = type(img)"), "");
    EXPECT_EQ(String("t"), "userdata");
    lua_getglobal(L, "same");
    lua_getglobal(L, "none");
    EXPECT_TRUE(lua_toboolean(L, -2));
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 2);
    // A bound object where an image pointer is expected is an argument error naming "image".
    EXPECT_EQ(Run("host:IsImage(Point())"), "test:1: bad argument #1 to 'Host:IsImage' (image expected, got Point)");
}

} // namespace

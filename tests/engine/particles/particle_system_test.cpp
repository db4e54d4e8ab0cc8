// Particle systems: counts and lifetimes under the seeded random source, reset and stop,
// particle files that cannot be used.
#include <cstring>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// Gives each test a running scene and the test data as resource root, so that frames() advances
// the systems put into the scene.
class ParticleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setResourceRoot(SALON_SOURCE_DIR "/tests/data");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // Returns the system even if its file could not be used; tests that depend on the file look at
    // getError() first.
    ParticleSystem* add(const std::string& file) {
        ParticleSystem* p = ParticleSystem::create(file);
        scene->addChild(p, 6);
        return p;
    }
    Scene* scene = nullptr;
};

/// Records the triangles a system hands over.
class RecordingRenderer : public Renderer {
public:
    void beginFrame(Color4B) override {}
    void drawTexture(Texture2D*, const Rect&, const Size&, const AffineTransform&, Color4B, BlendMode) override {}
    void drawSolidRect(const Size&, const AffineTransform&, Color4B) override {}
    void drawTriangles(Texture2D* texture, const Vertex* v, size_t count, BlendMode blend) override {
        lastTexture = texture;
        lastBlend = blend;
        // Copied so the test can look at the vertices after draw() has returned. A later call
        // replaces them and does not append.
        vertices.assign(v, v + count);
    }
    void drawText(const std::string&, const std::string&, float, const Size&, const AffineTransform&, Color4B,
                  TextAlign) override {}
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    Texture2D* lastTexture = nullptr;
    BlendMode lastBlend = BlendMode::Opaque;
    std::vector<Vertex> vertices;
};

}  // namespace

// steady.plist: 10 a second, each living exactly 1 s, at most 10 alive.
TEST_F(ParticleTest, SteadyEmissionCountsAndLifetimes) {
    ParticleSystem* p = add("particles/steady.plist");
    // Stops here on a bad file, which would otherwise show up only as puzzling counts of zero.
    ASSERT_TRUE(p->getError().empty()) << p->getError();
    // Frames are counted from the previous step, so the checks fall after 5, 6, 11, 12, 60, 66 and
    // 666 frames. The early ones sit on both sides of a birth: none at 5 and one at 6, still one
    // at 11 and two at 12.
    struct Step { int frames; size_t count; };
    // One birth every 6 frames; the first particle dies 60 frames after its birth at frame 6,
    // the moment the eleventh is born, so the count stays at 10 from frame 60 on.
    const Step steps[] = {{5, 0}, {1, 1}, {5, 1}, {1, 2}, {48, 10}, {6, 10}, {600, 10}};
    int total = 0;
    for (const Step& s : steps) {
        frames(s.frames);
        total += s.frames;
        EXPECT_EQ(p->getParticleCount(), s.count) << "after " << total << " frames";
    }
    // A particle is gone as soon as its age reaches its life of 1 s, so none may be seen at
    // exactly 1.0.
    for (const Particle& particle : p->getParticles()) EXPECT_LT(particle.age, 1.0);
}

TEST_F(ParticleTest, StopEndsEmissionAndLiveParticlesFinish) {
    ParticleSystem* p = add("particles/steady.plist");
    // Two seconds, enough to reach the steady ten: those alive were born at frames 66, 72 and so
    // on up to 120.
    frames(120);
    ASSERT_EQ(p->getParticleCount(), 10u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 10u);  // nothing is cleared
    // The youngest was born at frame 120; the particles die one every 6 frames.
    frames(6);
    EXPECT_EQ(p->getParticleCount(), 9u);
    // Now at frame 179: the nine born at frames 66 to 114 have died, and the one born at 120 has a
    // single frame left.
    frames(53);
    EXPECT_EQ(p->getParticleCount(), 1u);
    frames(1);
    EXPECT_EQ(p->getParticleCount(), 0u);
    // A further second without births shows that emission does not start again once the system is
    // empty.
    frames(60);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleTest, ResetClearsAndBurstsAgain) {
    ParticleSystem* p = add("particles/burst.plist");
    frames(6);  // 0.1 s at 300 a second: all 30 are out and emission is over
    EXPECT_EQ(p->getParticleCount(), 30u);
    EXPECT_FALSE(p->isActive());
    frames(60);  // lives are at most 0.75 s
    EXPECT_EQ(p->getParticleCount(), 0u);

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // Half of the burst: 3 frames are 0.05 s, and 300 a second gives 15.
    frames(3);
    EXPECT_EQ(p->getParticleCount(), 15u);
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0u);  // cleared at once
    // Reaching 30 again shows that the reset also restarts the emission time. If the 0.05 s
    // already spent still counted, only 15 more would fit into the 0.1 s.
    frames(6);
    EXPECT_EQ(p->getParticleCount(), 30u);
    for (const Particle& particle : p->getParticles()) {
        EXPECT_GE(particle.life, 0.25f);
        EXPECT_LE(particle.life, 0.75f);
    }
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // Seeds before the system exists, so that all its draws come from the given seed. Ten frames
    // are about 0.17 s, less than the shortest life of 0.25 s, so all 30 particles are still there
    // to be recorded, five numbers for each.
    auto run = [&](uint32_t seed) {
        Platform::get().seedRandom(seed);
        ParticleSystem* p = add("particles/burst.plist");
        frames(10);
        std::vector<float> out;
        for (const Particle& q : p->getParticles()) {
            out.insert(out.end(), {q.position.x, q.position.y, q.life, q.startSize, q.startColor.g});
        }
        // Takes the system out of the scene so that it does not run alongside the next one.
        p->removeFromParent();
        return out;
    };
    const std::vector<float> first = run(42);
    EXPECT_EQ(first.size(), 30u * 5);
    // Compared exactly, with no tolerance: the same draws and steps must give identical floats.
    EXPECT_EQ(run(42), first);
    // Without this, particles that ignored the random source would pass as well.
    EXPECT_NE(run(43), first);
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereBornWhenTheSystemMoves) {
    ParticleSystem* p = add("particles/steady.plist");
    p->setPosition(100, 100);
    frames(6);
    ASSERT_EQ(p->getParticleCount(), 1u);
    const Vec2 before = p->getParticles()[0].position;
    // Exact equality holds because a particle has not yet moved in the frame of its birth.
    EXPECT_EQ(before, Vec2(100, 100));
    p->setPosition(300, 300);
    frames(5);
    // 60 units a second to the right, unaffected by the move.
    EXPECT_NEAR(p->getParticles()[0].position.x, 105, 1e-3);
    EXPECT_NEAR(p->getParticles()[0].position.y, 100, 1e-3);
    // Frame 12 brings the second birth, which has to use the system's new position.
    frames(1);
    ASSERT_EQ(p->getParticleCount(), 2u);
    EXPECT_EQ(p->getParticles()[1].position, Vec2(300, 300));
}

TEST_F(ParticleTest, DrawsOneTexturedQuadPerParticle) {
    ParticleSystem* p = add("particles/burst.plist");
    // Emits 15 particles, so 90 vertices are expected below: two triangles of three vertices for
    // each quad.
    frames(3);
    RecordingRenderer r;
    p->draw(r, p->getNodeToWorldTransform(), 255);
    EXPECT_EQ(r.vertices.size(), 6 * p->getParticleCount());
    EXPECT_EQ(r.lastTexture, p->getTexture());
    // The comparison above would also hold if both textures were null.
    EXPECT_NE(r.lastTexture, nullptr);
    EXPECT_EQ(r.lastBlend, BlendMode::Additive);
    // Young particles are near their start colour: alpha 1, red 1.
    EXPECT_EQ(r.vertices[0].color.r, 255);
    EXPECT_GT(r.vertices[0].color.a, 200);
    p->draw(r, p->getNodeToWorldTransform(), 0);  // fully transparent: nothing drawn
    EXPECT_EQ(r.vertices.size(), 6 * p->getParticleCount());
}

struct BadFile {
    const char* what;
    const char* text;
    const char* message;  // expected in the error after "bad.plist: "
};

const BadFile kBadFiles[] = {
    {"not XML", "<plist><dict>", "line 1: "},
    {"not a plist", "<dict/>", "line 1: expected <plist> at the top"},
    {"wrong value type", "<plist><dict>\n<key>life</key><string>long</string></dict></plist>",
     "line 2: key \"life\": expected <real> or <integer>"},
    {"bad number", "<plist><dict><key>life</key><real>1.5x</real></dict></plist>", "\"1.5x\" is not a valid <real>"},
    {"colour of three", "<plist><dict><key>endColor</key><array><real>1</real><real>1</real><real>1</real></array></dict></plist>",
     "key \"endColor\": expected an <array> of 4 numbers"},
    {"too many particles", "<plist><dict><key>total</key><integer>1000000</integer></dict></plist>",
     "key \"total\": expected a whole number in 0..10000"},
    {"zero life", "<plist><dict><key>life</key><real>0</real></dict></plist>", "key \"life\": must be above 0"},
    {"unknown blend", "<plist><dict><key>blend</key><string>multiply</string></dict></plist>",
     "key \"blend\": expected \"alpha\" or \"additive\""},
    {"key without value", "<plist><dict><key>life</key></dict></plist>", "a <key> without a value"},
    {"entity", "<!DOCTYPE plist [<!ENTITY big \"xxxxxxxx\">]><plist><dict><key>texture</key><string>&big;</string></dict></plist>",
     "entity references are not allowed"},
};

// Feeds the text straight to the reader, so no file is opened and "bad.plist" serves only as the
// name in the message. Config and error are new for every row, so a message left from the row
// before cannot satisfy a check.
TEST_F(ParticleTest, UnusableFilesNameTheFileAndPlace) {
    for (const BadFile& c : kBadFiles) {
        SCOPED_TRACE(c.what);
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(readParticleConfig(c.text, std::strlen(c.text), "bad.plist", config, error));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind("bad.plist: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ParticleTest, MissingFileGivesAnInertSystem) {
    ParticleSystem* p = add("particles/nope.plist");
    // A missing file still yields a node, so the error has to be read from getError() or the log
    // and not from a null pointer.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getError(), "particles/nope.plist: particle file not found");
    EXPECT_EQ(errors.back(), p->getError());
    // A reset starts emission again on a usable system; here it must leave the system inactive and
    // empty.
    p->resetSystem();
    frames(30);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_FALSE(p->isActive());
}

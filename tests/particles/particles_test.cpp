/*
 * Drives the two global particle swarms through burst_particles and update_particles and checks
 * the fields left behind. The fixture clears both steering words and bursts both swarms before
 * each test, so a test starts from fresh particles, sets its own steering or fields, and then
 * updates. Expected values are either ranges that hold for any random draw, or exact results
 * recomputed from a reseeded std::rand. Several comparisons are exact, so they depend on where a
 * value is rounded from double to float as well as on the formula.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "play/particles.h"

namespace {

// Pairs a global swarm with the point it launches from. The pointer refers to the live array, so a
// test can change particles even through a const Swarm.
struct Swarm {
    const char *name;
    Particle *particles;
    float origin_x;
    float origin_y;
};

const Swarm SWARMS[] = {
    {"first", first_swarm, FIRST_ORIGIN_X, FIRST_ORIGIN_Y},
    {"second", second_swarm, SECOND_ORIGIN_X, SECOND_ORIGIN_Y},
};

class Particles : public ::testing::Test {
  protected:
    // Swarms and steering are globals that outlive a test; without this reset, accelerations and
    // steering bits from one test would leak into the next.
    void SetUp() override {
        first_steering = 0;
        second_steering = 0;
        burst_particles();
    }
};

TEST_F(Particles, BurstLaunchesEveryParticleFromItsOrigin) {
    for (const Swarm &swarm : SWARMS) {
        for (int index = 0; index < SWARM_SIZE; ++index) {
            const Particle &particle = swarm.particles[index];
            SCOPED_TRACE(testing::Message() << swarm.name << " particle " << index);
            EXPECT_EQ(particle.x, swarm.origin_x);
            EXPECT_EQ(particle.y, swarm.origin_y);
            EXPECT_EQ(particle.life, 2.0f);
            EXPECT_EQ(particle.ax, 0.0f);
            EXPECT_EQ(particle.ay, 0.3f);
            EXPECT_GE(particle.colour, 20);
            EXPECT_LE(particle.colour, 219);
            // The bounds are the ends of the draw formulas: fade runs from 0/1000 + 0.003 to
            // 99/1000 + 0.003, velocity from (0 - 25) * 30 = -750 to (49 - 25) * 30 = 720.
            EXPECT_GE(particle.fade, 0.003f);
            EXPECT_LE(particle.fade, 0.102f);
            EXPECT_GE(particle.vx, -750.0f);
            EXPECT_LE(particle.vx, 720.0f);
            EXPECT_EQ(std::fmod(particle.vx, 30.0f), 0.0f);
            EXPECT_GE(particle.vy, -750.0f);
            EXPECT_LE(particle.vy, 720.0f);
        }
    }
}

// The draws come in a fixed order per particle: fade, vx, vy, colour; a relaunch draws fade,
// vx, vy. Two runs fed the same generator state must show the same swarms.
TEST_F(Particles, RandomDrawsComeInTheirOrder) {
    // Records the numbers this seed yields, four per particle for two swarms; seeding again below
    // makes the burst consume the same sequence. Another std::rand call in between would shift
    // every expectation.
    std::srand(99);
    std::vector<int> draws(4 * 2 * SWARM_SIZE);
    for (int &draw : draws) {
        draw = std::rand();
    }
    std::srand(99);
    burst_particles();
    for (const Swarm &swarm : SWARMS) {
        // The first swarm uses up its whole block of draws before the second starts, so the
        // second's draws begin 4 * SWARM_SIZE further on.
        const int *particle_draws = &draws[swarm.particles == first_swarm ? 0 : 4 * SWARM_SIZE];
        for (int index = 0; index < SWARM_SIZE; ++index) {
            const Particle &particle = swarm.particles[index];
            const int *draw = particle_draws + 4 * index;
            SCOPED_TRACE(testing::Message() << swarm.name << " particle " << index);
            // A draw of 1234 would give a fade of 34 / 1000 + 0.003 = 0.037; as a velocity draw it
            // would give (34 - 25) * 30 = 270.
            EXPECT_EQ(particle.fade, static_cast<float>(draw[0] % 100 / 1000.0 + 0.003));
            EXPECT_EQ(particle.vx, (draw[1] % 50 - 25) * 30);
            EXPECT_EQ(particle.vy, (draw[2] % 50 - 25) * 30);
            EXPECT_EQ(particle.colour, draw[3] % 200 + 20);
        }
    }

    // With no life left, the next update relaunches every particle, so the draws per particle are
    // known.
    for (const Swarm &swarm : SWARMS) {
        for (int index = 0; index < SWARM_SIZE; ++index) {
            swarm.particles[index].life = 0.0f;
        }
    }
    std::srand(7);
    // Three draws per particle this time: a relaunch sets the colour to a fixed 40 instead of
    // drawing it.
    draws.resize(3 * 2 * SWARM_SIZE);
    for (int &draw : draws) {
        draw = std::rand();
    }
    std::srand(7);
    update_particles();
    for (const Swarm &swarm : SWARMS) {
        const int *particle_draws = &draws[swarm.particles == first_swarm ? 0 : 3 * SWARM_SIZE];
        for (int index = 0; index < SWARM_SIZE; ++index) {
            const Particle &particle = swarm.particles[index];
            const int *draw = particle_draws + 3 * index;
            SCOPED_TRACE(testing::Message() << swarm.name << " relaunched particle " << index);
            EXPECT_EQ(particle.fade, static_cast<float>(draw[0] % 500 / 1000.0 + 0.0003));
            EXPECT_EQ(particle.vx, draw[1] % 60 - 32);
            EXPECT_EQ(particle.vy, draw[2] % 60 - 32);
            EXPECT_EQ(particle.colour, 40);
        }
    }
}

TEST_F(Particles, FirstUpdateMovesAtMostThreeQuartersOfAPixel) {
    Particle before[SWARM_SIZE];
    // The update changes particles in place, so the old velocity and fade have to be saved first.
    std::copy(first_swarm, first_swarm + SWARM_SIZE, before);
    update_particles();
    for (int index = 0; index < SWARM_SIZE; ++index) {
        const Particle &particle = first_swarm[index];
        SCOPED_TRACE(index);
        // The fastest burst speed is 750, and an update moves a particle by velocity / 1000, hence
        // 0.75.
        EXPECT_LE(std::fabs(particle.x - FIRST_ORIGIN_X), 0.75f);
        EXPECT_LE(std::fabs(particle.y - FIRST_ORIGIN_Y), 0.75f);
        EXPECT_FLOAT_EQ(particle.x, FIRST_ORIGIN_X + before[index].vx / 1000.0f);
        EXPECT_FLOAT_EQ(particle.vx, before[index].vx);
        EXPECT_FLOAT_EQ(particle.vy, before[index].vy + 0.3f);
        // Burst fade is at most about 0.102, so life stays near 1.9 or above and no particle is
        // relaunched in this update.
        EXPECT_FLOAT_EQ(particle.life, 2.0f - before[index].fade);
    }
}

// Each field is worked out in double and rounded once into its float; the position moves by
// the old velocity, and the velocity grows by the acceleration from before steering.
TEST_F(Particles, UpdateWorksInDoubleAndSteersLast) {
    Particle &particle = first_swarm[0];
    particle.x = 0.5f;
    particle.vx = -720.0f;
    particle.ax = 0.01f;
    first_steering = STEER_LEFT;
    // The move is 0.5 - 720 / 1000 = -0.22. Left steering then takes 0.01 off ax, after the
    // velocity has already used the old value.
    update_particles();
    // Float arithmetic lands one step off, on -0.220000029.
    EXPECT_EQ(particle.x, -0.22f);
    EXPECT_EQ(particle.vx, static_cast<float>(-720.0 + 0.01f));
    // The field's 0.01f less the double step 0.01 is a hair below zero, not zero.
    EXPECT_EQ(particle.ax, static_cast<float>(static_cast<double>(0.01f) - 0.01));
    EXPECT_LT(particle.ax, 0.0f);
}

TEST_F(Particles, SpentParticleIsRelaunchedKeepsItsAccelerationAndIsSteered) {
    // Life 0.01 less fade 0.05 falls below zero, which forces the relaunch. The accelerations
    // differ from the burst's 0 and 0.3, so a relaunch that reset them would show.
    Particle &particle = second_swarm[7];
    particle.x = 10.0f;
    particle.y = 300.0f;
    particle.life = 0.01f;
    particle.fade = 0.05f;
    particle.ax = 0.5f;
    particle.ay = -0.2f;
    second_steering = STEER_LEFT;
    update_particles();
    EXPECT_EQ(particle.life, 0.5f);
    EXPECT_EQ(particle.colour, 40);
    // Exactly the origin: the relaunch replaces the position, and the new velocity does not move
    // the particle until a later update.
    EXPECT_EQ(particle.x, SECOND_ORIGIN_X);
    EXPECT_EQ(particle.y, SECOND_ORIGIN_Y);
    EXPECT_GE(particle.fade, 0.0003f);
    EXPECT_LE(particle.fade, 0.4993f);
    EXPECT_GE(particle.vx, -32.0f);
    EXPECT_LE(particle.vx, 27.0f);
    EXPECT_GE(particle.vy, -32.0f);
    EXPECT_LE(particle.vy, 27.0f);
    EXPECT_FLOAT_EQ(particle.ax, 0.49f);
    EXPECT_FLOAT_EQ(particle.ay, -0.2f);
}

TEST_F(Particles, SteeringStopsJustPastItsBound) {
    first_steering = STEER_LEFT;
    for (int step = 0; step < 80; ++step) {
        update_particles();
    }
    // Eighty steps of 0.01 make 0.8 on paper, but float rounding leaves ax just short of the
    // bound, so one more step is taken and it ends near -0.81.
    EXPECT_GT(first_swarm[0].ax, -0.8f);
    update_particles();
    // Each step is taken in double and stored back into the float field.
    float expected = 0.0f;
    for (int step = 0; step < 81; ++step) {
        expected = static_cast<float>(expected - 0.01);
    }
    const float stopped = first_swarm[0].ax;
    EXPECT_EQ(stopped, expected);
    EXPECT_NEAR(stopped, -0.81f, 1e-4f);
    for (int step = 0; step < 20; ++step) {
        update_particles();
    }
    // Particles with a large fade have been relaunched by now, yet all agree because a relaunch
    // keeps the acceleration.
    for (int index = 0; index < SWARM_SIZE; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(first_swarm[index].ax, stopped);
        EXPECT_EQ(first_swarm[index].ay, 0.3f);
        EXPECT_EQ(second_swarm[index].ax, 0.0f);
        EXPECT_EQ(second_swarm[index].ay, 0.3f);
    }
}

TEST_F(Particles, SteeringEachDirectionMovesItsAxis) {
    struct Steer {
        int bits;
        float ax;
        float ay;
    };
    const Steer steers[] = {
        {STEER_RIGHT, 0.01f, 0.3f},
        {STEER_LEFT, -0.01f, 0.3f},
        {STEER_UP, 0.0f, 0.29f},
        {STEER_DOWN, 0.0f, 0.31f},
        {STEER_UP | STEER_RIGHT, 0.01f, 0.29f},
    };
    for (const Steer &steer : steers) {
        SCOPED_TRACE(steer.bits);
        // Bursting again restores ax to 0 and ay to 0.3, so steps from the previous case do not
        // add up.
        burst_particles();
        second_steering = steer.bits;
        update_particles();
        EXPECT_FLOAT_EQ(second_swarm[0].ax, steer.ax);
        EXPECT_FLOAT_EQ(second_swarm[0].ay, steer.ay);
        EXPECT_EQ(first_swarm[0].ax, 0.0f);
        EXPECT_EQ(first_swarm[0].ay, 0.3f);
    }
}

TEST_F(Particles, OppositeKeysCancel) {
    first_steering = STEER_LEFT | STEER_RIGHT | STEER_UP | STEER_DOWN;
    second_steering = STEER_LEFT | STEER_RIGHT;
    for (int step = 0; step < 50; ++step) {
        update_particles();
    }
    for (const Swarm &swarm : SWARMS) {
        SCOPED_TRACE(swarm.name);
        // Near rather than equal, since adding and subtracting 0.01 with rounding to float may
        // leave a tiny remainder.
        EXPECT_NEAR(swarm.particles[0].ax, 0.0f, 1e-5f);
        EXPECT_NEAR(swarm.particles[0].ay, 0.3f, 1e-5f);
    }
}

// Held long past the bound, each direction stops within one step beyond it and stays there;
// the other axis keeps its burst value.
TEST_F(Particles, EachSteeringDirectionStopsJustPastItsLimit) {
    struct Limit {
        const char *name;
        int bits;
        float ax_low, ax_high;
        float ay_low, ay_high;
    };
    const Limit limits[] = {
        {"right", STEER_RIGHT, 0.8f, 0.81f, 0.3f, 0.3f},
        {"left", STEER_LEFT, -0.81f, -0.8f, 0.3f, 0.3f},
        {"up", STEER_UP, 0.0f, 0.0f, -0.81f, -0.8f},
        {"down", STEER_DOWN, 0.0f, 0.0f, 0.8f, 0.81f},
    };
    for (const Limit &limit : limits) {
        SCOPED_TRACE(limit.name);
        burst_particles();
        second_steering = limit.bits;
        // The longest way is up, from 0.3 to -0.8, about 110 steps; 200 leaves room for every
        // direction.
        for (int step = 0; step < 200; ++step) {
            update_particles();
        }
        // A copy, not a reference, so the further updates below can be compared with it.
        const Particle stopped = second_swarm[0];
        EXPECT_GE(stopped.ax, limit.ax_low - 1e-5f);
        EXPECT_LE(stopped.ax, limit.ax_high + 1e-5f);
        EXPECT_GE(stopped.ay, limit.ay_low - 1e-5f);
        EXPECT_LE(stopped.ay, limit.ay_high + 1e-5f);
        for (int step = 0; step < 50; ++step) {
            update_particles();
        }
        for (int index = 0; index < SWARM_SIZE; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(second_swarm[index].ax, stopped.ax);
            EXPECT_EQ(second_swarm[index].ay, stopped.ay);
        }
    }
}

// Screen y grows downwards: a spark flies the way its velocity points, and the burst's pull
// bends a spark at rest downwards.
TEST_F(Particles, SparksFlyTheWayTheyPointAndFall) {
    struct Flight {
        const char *name;
        float vx, vy, ay;
        float dx, dy; // after ten updates
    };
    // Ten moves of 300 / 1000 give 3 pixels. From rest with ay 10, the moves use velocities 0, 10,
    // up to 90, which sum to 450 and give 0.45; growing the velocity before moving would give
    // 0.55.
    const Flight flights[] = {
        {"down and right", 300.0f, 500.0f, 0.0f, 3.0f, 5.0f},
        {"up and left", -300.0f, -500.0f, 0.0f, -3.0f, -5.0f},
        {"falling from rest", 0.0f, 0.0f, 10.0f, 0.0f, 0.45f},
    };
    for (const Flight &flight : flights) {
        SCOPED_TRACE(flight.name);
        Particle &spark = first_swarm[3];
        // Zero fade keeps the life at 1, so no relaunch interrupts the ten updates.
        spark = Particle{1.0f, 0.0f, 300.0f, 200.0f, flight.vx, flight.vy, 0.0f, flight.ay, 40};
        for (int step = 0; step < 10; ++step) {
            update_particles();
        }
        EXPECT_NEAR(spark.x, 300.0f + flight.dx, 1e-3f);
        EXPECT_NEAR(spark.y, 200.0f + flight.dy, 1e-3f);
    }
}

} // namespace

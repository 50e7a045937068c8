/*
 * Moves two swarms of particles by one step a frame, the velocity drifting with an acceleration
 * that the steering words change. A burst throws out a whole swarm at once; after that, a particle
 * whose life runs out is relaunched alone from its origin as a slower stream. Zeroed arrays
 * relaunch nothing, as a life of 0 with a fade of 0 never drops below 0, so a burst has to start
 * the stream.
 */
#include "particles.h"

#include "screen_layout.h"

#include <cstdlib>

Particle first_swarm[SWARM_SIZE];
Particle second_swarm[SWARM_SIZE];
int first_steering = 0;
int second_steering = 0;
const float particle_slowdown = 1.0f;

// The arithmetic runs in double and is stored into the float fields; rand is never seeded,
// so equal inputs give equal swarms.

static void burst_swarm(Particle *swarm, float origin_x, float origin_y) {
    for (int index = 0; index < SWARM_SIZE; ++index) {
        Particle &particle = swarm[index];
        particle.life = 2.0f;
        // Fade runs from 0.003 to 0.102 a frame, so a life of 2 lasts about 20 to 667 frames.
        particle.fade = static_cast<float>((std::rand() % 100) / 1000.0 + 0.003);
        // Gives -750 to 720; update_swarm divides by 1000, so a particle starts at under one pixel
        // a frame.
        particle.vx = static_cast<float>(((std::rand() % 50) - 25) * 30);
        particle.vy = static_cast<float>(((std::rand() % 50) - 25) * 30);
        particle.ax = 0.0f;
        // Screen y grows downwards, so this pulls the burst down.
        particle.ay = 0.3f;
        particle.x = origin_x;
        particle.y = origin_y;
        particle.colour = (std::rand() % COLOUR_BURST_COUNT) + COLOUR_BURST_FIRST;
    }
}

void burst_particles() {
    burst_swarm(first_swarm, FIRST_ORIGIN_X, FIRST_ORIGIN_Y);
    burst_swarm(second_swarm, SECOND_ORIGIN_X, SECOND_ORIGIN_Y);
}

// A relaunch keeps the particle's acceleration, so steering survives it.
static void relaunch(Particle &particle, float origin_x, float origin_y) {
    particle.life = 0.5f;
    // Fade runs from 0.0003 to 0.4993, so a relaunched particle lasts from 2 to about 1667 frames.
    particle.fade = static_cast<float>((std::rand() % 500) / 1000.0 + 0.0003);
    particle.x = origin_x;
    particle.y = origin_y;
    particle.vx = static_cast<float>((std::rand() % 60) - 32);
    particle.vy = static_cast<float>((std::rand() % 60) - 32);
    particle.colour = COLOUR_STREAM;
}

// Bounds are tested before the step, so a value may pass its bound by less than one step.
static void steer(Particle &particle, int steering) {
    const double bound = 0.8;
    const double step = 0.01;
    // The bits are tested separately, so two directions can act together, and left with right
    // cancel out between the bounds.
    if ((steering & STEER_LEFT) && particle.ax > -bound) {
        particle.ax = static_cast<float>(particle.ax - step);
    }
    if ((steering & STEER_RIGHT) && particle.ax < bound) {
        particle.ax = static_cast<float>(particle.ax + step);
    }
    if ((steering & STEER_UP) && particle.ay > -bound) {
        particle.ay = static_cast<float>(particle.ay - step);
    }
    if ((steering & STEER_DOWN) && particle.ay < bound) {
        particle.ay = static_cast<float>(particle.ay + step);
    }
}

static void update_swarm(Particle *swarm, int steering, float origin_x, float origin_y) {
    const double pixel_divisor = particle_slowdown * 1000.0;
    for (int index = 0; index < SWARM_SIZE; ++index) {
        Particle &particle = swarm[index];
        // Position moves by the old velocity before the acceleration is added to it.
        particle.x = static_cast<float>(particle.x + particle.vx / pixel_divisor);
        particle.y = static_cast<float>(particle.y + particle.vy / pixel_divisor);
        particle.vx = static_cast<float>(static_cast<double>(particle.vx) + particle.ax);
        particle.vy = static_cast<float>(static_cast<double>(particle.vy) + particle.ay);
        particle.life = static_cast<float>(static_cast<double>(particle.life) - particle.fade);
        if (particle.life < 0.0f) {
            relaunch(particle, origin_x, origin_y);
        }
        // Steering comes after a relaunch, so a particle just relaunched is steered in the same
        // frame.
        steer(particle, steering);
    }
}

void update_particles() {
    update_swarm(first_swarm, first_steering, FIRST_ORIGIN_X, FIRST_ORIGIN_Y);
    update_swarm(second_swarm, second_steering, SECOND_ORIGIN_X, SECOND_ORIGIN_Y);
}

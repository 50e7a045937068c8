#pragma once

struct Particle {
    float life;
    float fade;
    float x;
    float y;
    float vx;
    float vy;
    float ax;
    float ay;
    int colour;
};

constexpr int SWARM_SIZE = 200;

constexpr float FIRST_ORIGIN_X = 625.0f;
constexpr float FIRST_ORIGIN_Y = 40.0f;
constexpr float SECOND_ORIGIN_X = 433.0f;
constexpr float SECOND_ORIGIN_Y = 40.0f;

constexpr int STEER_RIGHT = 1;
constexpr int STEER_LEFT = 2;
constexpr int STEER_UP = 4;
constexpr int STEER_DOWN = 8;

extern Particle first_swarm[SWARM_SIZE];
extern Particle second_swarm[SWARM_SIZE];
extern int first_steering;
extern int second_steering;
extern const float particle_slowdown;

// Relaunches every particle of both swarms from their origins.
void burst_particles();

// Advances both swarms by one frame.
void update_particles();

#include "particles.h"

Particle first_swarm[SWARM_SIZE];
Particle second_swarm[SWARM_SIZE];
int first_steering = 0;
int second_steering = 0;
const float particle_slowdown = 1.0f;

void burst_particles() {}

void update_particles() {}

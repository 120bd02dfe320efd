#pragma once
// What the root decides once about the device, before it builds the world and the sound, and
// hands down to the map (and through it the drawing side) and to the sound effects.
struct PerfilJogo {
  // The phone profile: coarser primitives, fewer plant strands, shorter visibility ranges and
  // fewer footsteps of others heard at once.
  bool celular = false;
};

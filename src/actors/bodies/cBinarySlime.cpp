/*
 * Defines the one static mirrored-body object, whose constructor gives it the mirrored body's
 * kind.
 */
#include "actors/bodies/cBinarySlime.hpp"

cBinarySlime cBinarySlimeObj;

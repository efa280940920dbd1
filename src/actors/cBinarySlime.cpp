/*
 * Defines the single global cBinarySlime object, cBinarySlimeObj.
 */
#include "actors/cBinarySlime.hpp"

cBinarySlime cBinarySlimeObj;

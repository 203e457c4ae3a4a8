/*
 * Gives the abstract factory its virtual destructor, out of line.
 */
#include "theora/TheoraAudioInterfaceFactory.h"

TheoraAudioInterfaceFactory::~TheoraAudioInterfaceFactory() = default;

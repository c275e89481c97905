// The models of the 3-D view, compiled once into display lists with fixed
// numbers that the scene drawing calls. No list saves its matrix: callers
// bracket every call with a push and a pop.
#pragma once

#include <GL/glu.h>

// List numbers.
const int kListFlag = 1;
const int kListEgg = 2;
const int kListBodyLegs = 3;
const int kListBaseAndPole = 4;
const int kListLetters = 5;   // 5 LNG, 6 SHT, 7 STR
const int kListBlock = 8;
const int kListTile = 9;
const int kListCrosshair = 10;
const int kListFoodSigns = 20;     // + 3 * (kind - 1) + size: 21..29
const int kListBodies = 30;        // 30 not fertile, 31 fertile, 32 male, 33 juvenile
const int kListUnfertile = 40;     // + size 1..10
const int kListFertile = 50;
const int kListMale = 60;
const int kListJuvenile = 70;

extern GLUquadricObj* glu_sphere;
extern GLUquadricObj* glu_disk;

// Creates the quadrics if needed and compiles every list. Needs a current GL
// context with the textures loaded.
void Draw_Init();

void Draw_Flag();
void Draw_Egg();
void Draw_BodyLegs();
void Draw_BaseAndPole();
void Draw_LNG();
void Draw_SHT();
void Draw_STR();
void Draw_Block();
void Draw_Tile();
void Draw_Crosshair();
void Draw_Unfertile_BodyLegs();
void Draw_Fertile_BodyLegs();
void Draw_Male_BodyLegs();
void Draw_Juvenile_BodyLegs();

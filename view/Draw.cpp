// Display-list builders. Models are built around their own origin in field
// units with z up; the flat-shaded spheres of the bodies take the organism's
// colour from the caller and are darkened by their textures (blend mode with
// the black environment colour).
#include "view/Draw.h"

#include <GL/gl.h>

#include <initializer_list>

#include "view/TextureManager.h"

// Compiles the view's models into numbered display lists once, so that each frame only calls them.
// Draw_Init makes the two shared quadrics first, because the sphere, egg and crosshair builders
// pass them to GLU; it then runs every Draw_ routine. Lists that call other lists, such as the
// food signs and the sized bodies, look those numbers up when they run, not when they are
// compiled. Several lists switch texturing off, or switch the texture mode to blend, and set it
// back before they end. No list saves or restores the matrix or the current colour.
GLUquadricObj* glu_sphere = nullptr;
// glu_disk is used by the crosshair rings. Both quadrics stay null until Draw_Init, so every list
// that draws a sphere or a ring must be compiled after it.
GLUquadricObj* glu_disk = nullptr;

namespace {

struct Point3 {
    float x, y, z;
};

// A quad given once in each winding, so it shows from both sides under
// back-face culling.
void TwoSidedQuad(const Point3 (&p)[4]) {
    // Must be called between glBegin(GL_QUADS) and glEnd. It emits eight vertices: the quad p0 p1
    // p2 p3, then the same corners in reverse winding as p1 p0 p3 p2.
    glVertex3f(p[0].x, p[0].y, p[0].z);
    glVertex3f(p[1].x, p[1].y, p[1].z);
    glVertex3f(p[2].x, p[2].y, p[2].z);
    glVertex3f(p[3].x, p[3].y, p[3].z);
    glVertex3f(p[1].x, p[1].y, p[1].z);
    glVertex3f(p[0].x, p[0].y, p[0].z);
    glVertex3f(p[3].x, p[3].y, p[3].z);
    glVertex3f(p[2].x, p[2].y, p[2].z);
}

// Four slices and four stacks give the faceted look of every sphere. It needs glu_sphere from
// Draw_Init.
void Sphere(double radius) { gluSphere(glu_sphere, radius, 4, 4); }

// Head, thorax and abdomen, the fin when asked, and the eight legs. Leaves the
// matrix at (-4, 0, 0) of the model, scaled (1, 1, 1) again.
void BodyLegs(int headTexture, int bodyTexture, bool fin) {
    // The head is a unit sphere at the model's origin. The thorax sits two units back along -x,
    // and the abdomen two further back, stretched to radius 2 along x.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    BindTexture(headTexture);
    Sphere(1);
    BindTexture(bodyTexture);
    glTranslatef(-2, 0, 0);
    Sphere(1);
    glTranslatef(-2, 0, 0);
    glScalef(2, 1, 1);
    Sphere(1);
    // Modulate is back before the fin and legs, and the x scale is undone. Their coordinates below
    // are plain units relative to the abdomen centre at model x = -4, so the fin's x 1..3 sits at
    // model x -3..-1.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glScalef(0.5f, 1, 1);

    // The fin shows the organism's own colour: untextured, or the body
    // texture bound above would darken it.
    if (fin) {
        glDisable(GL_TEXTURE_2D);
        // These are two triangles in the plane y = 0 with opposite winding, so the fin shows from
        // both sides. No colour is set here, so it keeps the one the caller gave.
        glBegin(GL_TRIANGLES);
        glVertex3f(3, 0, 0);
        glVertex3f(1, 0, 0);
        glVertex3f(1, 0, 2);
        glVertex3f(3, 0, 0);
        glVertex3f(1, 0, 2);
        glVertex3f(1, 0, 0);
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }

    // The table holds eight line segments, each row a start point then an end point relative to
    // the abdomen centre. Rows one and two, and rows three and four, share a point and make bent
    // pieces on either side; the other four spread from (2, 0, -1).
    static const float kLegs[8][6] = {
        {3, 0, 0, 3, 1, -1},  {3, 1, -1, 4, 2, -2},  {3, 0, 0, 3, -1, -1},
        {3, -1, -1, 4, -2, -2}, {2, 0, -1, 2, 2, -2},  {2, 0, -1, 2, -2, -2},
        {2, 0, -1, 0, 2, -2},  {2, 0, -1, 0, -2, -2}};
    // The texture is now in modulate mode, so a black colour stays black whatever texture is
    // bound. The list leaves black as the current colour.
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    for (const auto& leg : kLegs) {
        glVertex3f(leg[0], leg[1], leg[2]);
        glVertex3f(leg[3], leg[4], leg[5]);
    }
    glEnd();
}

void BodyList(int list, int headTexture, int bodyTexture, bool fin) {
    // GL_COMPILE only records the calls; nothing is drawn while the list is built.
    glNewList(list, GL_COMPILE);
    BodyLegs(headTexture, bodyTexture, fin);
    glEndList();
}

// Lists base + 1 .. base + 10: the body list scaled by the size class.
void SizedBodies(int base, int bodyList) {
    // Example: k = 3 gives list base + 3, a model three times as large with head radius 3. The
    // scale stays on the matrix after the call, and the body list must exist before these lists
    // run.
    for (int k = 1; k <= 10; k++) {
        glNewList(base + k, GL_COMPILE);
        glScalef(k, k, k);
        glCallList(bodyList);
        glEndList();
    }
}

// A strip or set of lines in the plane y = 0, points given as (x, z).
void LettersInPlane(GLenum mode, std::initializer_list<float> xz) {
    glBegin(mode);
    // Needs an even count of numbers, since p steps by two. Example: {-4, 10, -2, 10} gives
    // vertices (-4, 0, 10) and (-2, 0, 10).
    for (auto p = xz.begin(); p != xz.end(); p += 2) glVertex3f(p[0], 0, p[1]);
    glEnd();
}

void LettersS() {
    // One strip of six points zigzags through the top, middle and bottom of the box x -4..-2, z
    // 10..12. It is the left glyph of both the SHT and STR signs.
    LettersInPlane(GL_LINE_STRIP, {-4, 10, -2, 10, -2, 11, -4, 11, -4, 12, -2, 12});
}

// Food signs of one kind: small, medium and large at lists first .. first + 2.
void FoodSigns(int first, int letterList) {
    // Size index 0 keeps scale 1; indices 1 and 2 scale by 5 and 10. Example: kind 2, size 3 draws
    // list 20 + 3 + 3 = 26, which is first (24) + 2, so it is scaled by 10.
    static const float kScale[3] = {1, 5, 10};
    for (int s = 0; s < 3; s++) {
        glNewList(first + s, GL_COMPILE);
        // Texturing goes off so the pole and letters show in their own black and red. It comes
        // back on at the end of each list.
        glDisable(GL_TEXTURE_2D);
        if (s > 0) glScalef(kScale[s], kScale[s], kScale[s]);
        glCallList(kListBaseAndPole);
        glCallList(letterList);
        glEnable(GL_TEXTURE_2D);
        glEndList();
    }
}

// A flat disk of 20 slices in the plane z = 0 between the two radii. An inner radius of 0 makes a
// full disc.
void Ring(float inner, float outer) { gluDisk(glu_disk, inner, outer, 20, 2); }

// Per vertex: position (x, y, z), then texture coordinate (s, t).
using TexturedFace = float[4][5];

// Each texture coordinate is set before its glVertex3f, because a vertex takes the texture
// coordinate current when it is given.
void TexturedQuads(const TexturedFace* faces, int count) {
    glBegin(GL_QUADS);
    for (int f = 0; f < count; f++) {
        for (const auto& v : faces[f]) {
            glTexCoord2f(v[3], v[4]);
            glVertex3f(v[0], v[1], v[2]);
        }
    }
    glEnd();
}

}  // namespace

void Draw_Init() {
    // The null checks keep the same two quadrics across repeated calls. The lists themselves are
    // compiled again each time, which replaces the old contents of each number.
    if (glu_sphere == nullptr) {
        glu_sphere = gluNewQuadric();
        // Texture coordinates are generated so the textures map onto the spheres and disks.
        gluQuadricTexture(glu_sphere, GL_TRUE);
        gluQuadricNormals(glu_sphere, GLU_SMOOTH);
    }
    if (glu_disk == nullptr) {
        glu_disk = gluNewQuadric();
        gluQuadricTexture(glu_disk, GL_TRUE);
        gluQuadricNormals(glu_disk, GLU_SMOOTH);
    }
    Draw_Flag();
    Draw_Egg();
    Draw_BodyLegs();
    Draw_BaseAndPole();
    Draw_LNG();
    Draw_SHT();
    Draw_STR();
    Draw_Block();
    Draw_Tile();
    Draw_Crosshair();
    Draw_Unfertile_BodyLegs();
    Draw_Fertile_BodyLegs();
    Draw_Male_BodyLegs();
    Draw_Juvenile_BodyLegs();
}

void Draw_Flag() {
    // Draws a black pole 20 high, then two flags 40 wide and 20 high from z 20 to 40. The blue
    // flag runs across x in the plane y = 0 and the green one across y in the plane x = 0, both
    // two-sided. Texturing is off so they keep these flat colours, and green is left as the
    // current colour.
    glNewList(kListFlag, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, 20);
    glEnd();
    glBegin(GL_QUADS);
    glColor3f(0, 0, 1);
    TwoSidedQuad({{-20, 0, 20}, {20, 0, 20}, {20, 0, 40}, {-20, 0, 40}});
    glColor3f(0, 1, 0);
    TwoSidedQuad({{0, -20, 20}, {0, 20, 20}, {0, 20, 40}, {0, -20, 40}});
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

void Draw_Egg() {
    glNewList(kListEgg, GL_COMPILE);
    // Radius 8, in blend mode like the bodies so the egg texture darkens the caller's colour, then
    // back to modulate.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    Sphere(8);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEndList();
}

// List 3 is kept for completeness of the numbering; nothing draws it.
void Draw_BodyLegs() { BodyList(kListBodyLegs, 8, 2, false); }

void Draw_BaseAndPole() {
    // Two triangles stand on the diagonals of a 2 by 2 square with their apex at (0, 0, 1), drawn
    // as outlines. Then comes the pole up to z = 9, just under the letters at z 10..12.
    glNewList(kListBaseAndPole, GL_COMPILE);
    glColor3f(0, 0, 0);
    glBegin(GL_LINE_LOOP);
    glVertex3f(1, -1, 0);
    glVertex3f(-1, 1, 0);
    glVertex3f(0, 0, 1);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, -1, 0);
    glVertex3f(0, 0, 1);
    glEnd();
    glBegin(GL_LINES);
    glVertex3f(0, 0, 1);
    glVertex3f(0, 0, 9);
    glEnd();
    glEndList();
}

void Draw_LNG() {
    // Sets red as the current colour for the letters. The three glyphs sit side by side at x
    // -4..-2, -1..1 and 2..4, in the plane y = 0.
    glNewList(kListLetters, GL_COMPILE);
    glColor3f(1, 0, 0);
    LettersInPlane(GL_LINE_STRIP, {-2, 10, -4, 10, -4, 12});
    LettersInPlane(GL_LINE_STRIP, {-1, 10, -1, 12, 1, 10, 1, 12});
    LettersInPlane(GL_LINE_STRIP, {4, 12, 2, 12, 2, 10, 4, 10, 4, 11, 3, 11});
    glEndList();
    // Kind 1 gets lists 21..23; SHT and STR below take 24..26 and 27..29.
    FoodSigns(kListFoodSigns + 1, kListLetters);
}

void Draw_SHT() {
    glNewList(kListLetters + 1, GL_COMPILE);
    glColor3f(1, 0, 0);
    LettersS();
    // GL_LINES pairs the points: (-1,10)-(-1,12), (-1,11)-(1,11) and (1,10)-(1,12).
    LettersInPlane(GL_LINES, {-1, 10, -1, 12, -1, 11, 1, 11, 1, 10, 1, 12});
    LettersInPlane(GL_LINES, {2, 12, 4, 12, 3, 10, 3, 12});
    glEndList();
    FoodSigns(kListFoodSigns + 4, kListLetters + 1);
}

void Draw_STR() {
    glNewList(kListLetters + 2, GL_COMPILE);
    glColor3f(1, 0, 0);
    LettersS();
    LettersInPlane(GL_LINES, {-1, 12, 1, 12, 0, 10, 0, 12});
    LettersInPlane(GL_LINE_STRIP, {2, 10, 2, 12, 4, 12, 4, 11, 2, 11, 4, 10});
    glEndList();
    FoodSigns(kListFoodSigns + 7, kListLetters + 2);
}

void Draw_Block() {
    // Each face has four corners with texture coordinates 0..1, on a 100-unit cube. Its corner,
    // not its centre, is the model origin, so DrawBlocks' translation to a block's X, Y places
    // that corner.
    static const TexturedFace kFaces[6] = {
        {{0, 0, 100, 0, 1}, {100, 0, 100, 1, 1}, {100, 100, 100, 1, 0}, {0, 100, 100, 0, 0}},
        {{0, 0, 0, 0, 1}, {100, 0, 0, 1, 1}, {100, 100, 0, 1, 0}, {0, 100, 0, 0, 0}},
        {{100, 0, 0, 0, 1}, {100, 100, 0, 1, 1}, {100, 100, 100, 1, 0}, {100, 0, 100, 0, 0}},
        {{0, 0, 0, 1, 1}, {0, 0, 100, 1, 0}, {0, 100, 100, 0, 0}, {0, 100, 0, 0, 1}},
        {{0, 0, 0, 0, 1}, {100, 0, 0, 1, 1}, {100, 0, 100, 1, 0}, {0, 0, 100, 0, 0}},
        {{0, 100, 0, 1, 1}, {0, 100, 100, 1, 0}, {100, 100, 100, 0, 0}, {100, 100, 0, 0, 1}}};
    glNewList(kListBlock, GL_COMPILE);
    TexturedQuads(kFaces, 6);
    glEndList();
}

void Draw_Tile() {
    // One 100 by 100 quad at z = 0, with corners counter-clockwise seen from above. With the
    // view's counter-clockwise front faces and culling on, it shows from above only.
    static const TexturedFace kTile[1] = {
        {{0, 0, 0, 0, 0}, {100, 0, 0, 1, 0}, {100, 100, 0, 1, 1}, {0, 100, 0, 0, 1}}};
    glNewList(kListTile, GL_COMPILE);
    TexturedQuads(kTile, 1);
    glEndList();
}

void Draw_Crosshair() {
    // Three rings lie in the plane z = 0: red from radius 22 to 30, white 12..22, red 0..12. A
    // black X at z = 1 lies over them, and DrawCrosshair lifts the whole list to z = 2.
    glNewList(kListCrosshair, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    Ring(22, 30);
    glColor3f(1, 1, 1);
    Ring(12, 22);
    glColor3f(1, 0, 0);
    Ring(0, 12);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    glVertex3f(-21, 21, 1);
    glVertex3f(21, -21, 1);
    glVertex3f(-21, -21, 1);
    glVertex3f(21, 21, 1);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

void Draw_Unfertile_BodyLegs() {
    // Base list 30 and sized lists 41..50. Each of the four routines pairs one base list with its
    // block of ten.
    BodyList(kListBodies, 12, 11, true);
    SizedBodies(kListUnfertile, kListBodies);
}

void Draw_Fertile_BodyLegs() {
    BodyList(kListBodies + 1, 12, 10, true);
    SizedBodies(kListFertile, kListBodies + 1);
}

void Draw_Male_BodyLegs() {
    BodyList(kListBodies + 2, 8, 2, true);
    SizedBodies(kListMale, kListBodies + 2);
}

void Draw_Juvenile_BodyLegs() {
    // Uses the same textures as the unfertile model, without the fin.
    BodyList(kListBodies + 3, 12, 11, false);
    SizedBodies(kListJuvenile, kListBodies + 3);
}

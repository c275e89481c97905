// The view state, the GL set-up and the chase camera; drawing the field: blocks
// and tiles, food signs, eggs and bodies, and target mode's crosshair with the
// look at and the killing of what lies under it.
#include "view/Scene.h"

#include <GL/gl.h>

#include <cmath>

#include "model/Globals.h"
#include "view/Draw.h"
#include "view/Overlay.h"
#include "view/TextureManager.h"

namespace {

const double kDegToRad = 0.0174532925199432;
const double kRadToDeg = 57.29577951308232;
// The crosshair works with its own, coarser degree factor.
const double kCrosshairRadians = 0.01745;

bool UnderCrosshair(int x, int y, double cx, double cy) {
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) < kTargetRadius;
}

}  // namespace

int gStepsPerFrame = 1;
bool gHelpShown = false;
bool gLookFound = false;

void FasterSteps() {
    for (int speed : kSpeeds) {
        if (speed > gStepsPerFrame) {
            gStepsPerFrame = speed;
            return;
        }
    }
}

void SlowerSteps() {
    int slower = kSpeeds[0];
    for (int speed : kSpeeds)
        if (speed < gStepsPerFrame) slower = speed;
    gStepsPerFrame = slower;
}

void SetUpView() {
    LoadGLTextures();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glShadeModel(GL_FLAT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, gScreenWidth, gScreenHeight);
    glFrontFace(GL_CCW);
    glClearColor(0.4f, 0.4f, 0.9f, 0.0f);
    // On from the start, so the first frame is textured like every later one.
    glEnable(GL_TEXTURE_2D);
    Draw_Init();
}

void DoCamera2(int iterations) {
    double a = (gCameraTargetAngle + 180) * kDegToRad;
    gCameraPosXGoal = gCameraTargetX + gCameraTargetDist * std::sin(a);
    gCameraPosYGoal = gCameraTargetY - gCameraTargetDist * std::cos(a);
    gCameraPosZGoal = gCameraTargetZ + gCameraTargetDist * std::sin(gCameraTargetTilt * kDegToRad);
    double s = gCameraMovementSoftness;
    for (int i = 0; i < iterations; i++) {
        gCameraPosX = (gCameraPosX * s + gCameraPosXGoal) / (s + 1);
        gCameraPosY = (gCameraPosY * s + gCameraPosYGoal) / (s + 1);
        gCameraPosZ = (gCameraPosZ * s + gCameraPosZGoal) / (s + 1);
    }
    // The arc tangent of the plain height difference, not of a ratio: the
    // view looks nearly straight down unless the eye is level with its
    // reference point.
    gCameraTilt = std::atan(gCameraPosZ - gCameraTargetZ) * kRadToDeg - 90;
    gCameraOrientation =
        270 - std::atan2(gCameraPosY - gCameraTargetY, gCameraPosX - gCameraTargetX) * kRadToDeg;
    while (gCameraOrientation < 0) gCameraOrientation += 360;
    while (gCameraOrientation > 360) gCameraOrientation -= 360;
}

void SetCamera2() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(static_cast<float>(gCameraTilt), 1, 0, 0);
    glRotatef(static_cast<float>(gCameraOrientation), 0, 0, 1);
    glTranslatef(static_cast<float>(-gCameraPosX), static_cast<float>(-gCameraPosY),
                 static_cast<float>(-gCameraPosZ));
}

int BodyListFor(const Vobble& v) {
    double gender = v.Record[kGender];
    if (gender == kGenderMale) {
        return v.Record[kAdultSize] > v.IntSize ? kListJuvenile + v.IntSize
                                                : kListMale + v.IntSize;
    }
    if (gender == kGenderFemale) {
        double fert = v.Record[kFertFlag];
        if (fert == kFemaleJuvenile) return kListJuvenile + v.IntSize;
        if (fert == kFemaleWaiting) return kListUnfertile + v.IntSize;
        if (fert == kFemaleFertile) return kListFertile + v.IntSize;
    }
    return 0;
}

void DrawBlocks() {
    for (const Block& b : gBlocks) {
        BindTexture(b.Texture);
        glPushMatrix();
        glTranslatef(b.X, b.Y, 0);
        glCallList(b.Type == 1 ? kListBlock : kListTile);
        glPopMatrix();
    }
}

void DrawResources() {
    for (const Resource& r : gResources) {
        if (r.Eaten) continue;
        glPushMatrix();
        glTranslatef(r.X, r.Y, 0);
        if (r.Kind >= 1 && r.Kind <= 3 && r.Size >= 1 && r.Size <= 3)
            glCallList(kListFoodSigns + 3 * (r.Kind - 1) + r.Size);
        glPopMatrix();
    }
}

void DrawRoduzuz() {
    for (Vobble& v : gRoduzuz) {
        if (v.Record[kAge] == 0)
            DrawEgg(v);
        else
            DrawVobble(v);
    }
}

void DrawEgg(Vobble& v) {
    BindTexture(3);
    glColor3d(v.Record[kColor1], v.Record[kColor2], v.Record[kColor3]);
    glPushMatrix();
    glTranslatef(v.X, v.Y, 2 * v.IntSize);
    glCallList(kListEgg);
    glPopMatrix();
}

void DrawVobble(Vobble& v) {
    glPushMatrix();
    glTranslatef(v.X, v.Y, 2 * v.IntSize);
    glColor3d(v.Record[kColor1], v.Record[kColor2], v.Record[kColor3]);
    glRotatef(static_cast<float>(v.Record[kDir] - 90), 0, 0, 1);
    int list = BodyListFor(v);
    if (list != 0) glCallList(list);
    glPopMatrix();
}

void CrosshairPoint(double& cx, double& cy) {
    double a = (gCameraTilt + 90) * kCrosshairRadians;
    double d = gCameraPosZ / std::sin(a);
    double h = std::cos(a) * d;
    cx = gCameraPosX + std::sin(gCameraOrientation * kCrosshairRadians) * h;
    cy = gCameraPosY + std::cos(gCameraOrientation * kCrosshairRadians) * h;
}

void DrawCrosshair() {
    double cx, cy;
    CrosshairPoint(cx, cy);
    glPushMatrix();
    glTranslated(cx, cy, 2.0);
    glCallList(kListCrosshair);
    glPopMatrix();
    if (!gVobbleInfo) return;
    gLookFound = false;
    for (Vobble& v : gRoduzuz) {
        if (UnderCrosshair(v.X, v.Y, cx, cy)) {
            LookAt(v);
            gLookFound = true;
            break;
        }
    }
}

void LookAt(Vobble& v) {
    glPushMatrix();
    glTranslatef(v.X, v.Y, 2 * v.IntSize);
    glCallList(kListFlag);
    glPopMatrix();
    for (int i = 0; i < kRecordFields; i++) gLook[i] = v.Record[i];
    gLook[1] = v.X;
    gLook[2] = v.Y;
}

void Target() {
    double cx, cy;
    CrosshairPoint(cx, cy);
    int count = 0;
    if (gVobbleTarget) {
        // The organism that moves into place i after a kill is left for the
        // next frame, so one call never kills two neighbours in the list.
        for (size_t i = 0; i < gRoduzuz.size(); i++) {
            if (UnderCrosshair(gRoduzuz[i].X, gRoduzuz[i].Y, cx, cy)) {
                // A copy, because the kill erases the list element it names.
                Vobble victim = gRoduzuz[i];
                victim.Record[kCauseDth] = kDeathKilledByUser;
                KillVobble(victim, static_cast<int>(i));
                count++;
            }
        }
    } else {
        for (Resource& r : gResources) {
            if (!UnderCrosshair(r.X, r.Y, cx, cy)) continue;
            if (!r.Eaten) count++;
            r.Eaten = 1;
        }
    }
    ConfirmTarget(count, gVobbleTarget);
}

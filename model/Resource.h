// Food on the field: the record of one item and the routines that create,
// restock and clear the items of a replicate.
#pragma once

struct Resource {
    int X;
    int Y;
    int Eaten;  // 0 on the field, 1 eaten and waiting to be restocked
    int Kind;   // 1 LNG, 2 SHT, 3 STR
    int Size;   // 1 small, 2 medium, 3 large
};

void NewResource(int kind, int size, int x, int y);
void SetResources();
void ReplenishResources();
void KillResourceList();

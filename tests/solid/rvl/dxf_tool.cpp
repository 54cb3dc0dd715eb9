// Command-line window onto the DXF reader and writer for the cross-checks against an
// independent DXF library (dxf_cross_check.py):
//   dxf_tool read IN          prints the layer rows and elements read (tab-separated, UTF-8)
//   dxf_tool copy IN OUT      reads IN with a layer map and writes it to OUT with the layers
//   dxf_tool sample OUT [FLAGS]  writes a fixed drawing (with layers unless FLAGS is 0)
//                             and prints what it wrote
#include <cstdio>
#include <string>

#include "plat_text.h"
#include "sl_wireframe.h"

namespace {

void printLayers(const tagLayerMap* map)
{
    const long n = slGetCurentLayerCnt();
    for (long i = 0; i < n; ++i)
        std::printf("L\t%s\t%d\t%d\t%s\n", platToUtf8(map[i].name).c_str(), map[i].color, map[i].show,
                    platToUtf8(map[i].lineType).c_str());
}

void printElements(const tagWireframe* list, const tagLayerMap* map)
{
    for (const tagWireframe* w = list; w; w = w->next) {
        const std::string layer = platToUtf8(map[w->layer].name);
        std::printf("E\t%d\t%s\t%d\t%d\t%d", w->kind, layer.c_str(), w->color, w->dxfColor, w->dir);
        const double* v = &w->start.x; // start or centre, then end or radius and angles
        for (int i = 0; i < 6; ++i)
            std::printf("\t%.9g", v[i]);
        std::printf("\n");
    }
}

int read(const std::wstring& path, tagWireframe* list, tagLayerMap* map)
{
    const long rc = slBuildWireFrameDXF(list, map, path.c_str());
    if (rc != 0)
        std::fprintf(stderr, "read %s: %ld\n", platToUtf8(path).c_str(), rc);
    return rc == 0 ? 0 : 1;
}

tagWireframe* sample(tagLayerMap* map)
{
    slChangeLayer(1, L"Outline", 2, L"SOLIDLINE", 1);
    slChangeLayer(2, L"Hidden part", 6, L"DASHLINE", 1);
    for (int i = 0; i < 3; ++i)
        map[i].number = i;
    map[3].number = -1;
    tagWireframe* line = slBuildWireFrameLine1(0, 0, 0, 10, 0.25, 0);
    line->layer = 1;
    const txpos c1{5, 5, 0}, c2{-2.5, 1, 0}, c3{3, 4, 0};
    tagWireframe* ccw = slBuildWireFrameArc(&c1, 2, 30, 120);
    ccw->dir = kWfCcw;
    ccw->layer = 2;
    tagWireframe* cw = slBuildWireFrameArc(&c2, 1.25, 200, 45);
    cw->dir = kWfCw;
    cw->layer = 1;
    tagWireframe* circle = slBuildWireFrameCircle(&c3, 1.5);
    line->color = 3;
    ccw->color = 10;
    cw->color = 6;
    line->next = ccw;
    ccw->next = cw;
    cw->next = circle;
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string command = argv[1];
    tagLayerMap* map = slCreateLayerMap();
    tagWireframe* list = slCreateWireFrame();
    int rc = 0;
    if (command == "read") {
        rc = read(platFromUtf8(argv[2]), list, map);
        if (rc == 0) {
            printLayers(map);
            printElements(list, map);
        }
    } else if (command == "copy" && argc == 4) {
        rc = read(platFromUtf8(argv[2]), list, map);
        if (rc == 0)
            rc = slWriteWireFrameToDXF(platFromUtf8(argv[3]).c_str(), list, kWfDxfWithLayers) == 0 ? 0 : 1;
    } else if (command == "sample") {
        slDestroyWireFrame(list);
        list = sample(map);
        const long flags = argc > 3 ? std::stol(argv[3]) : kWfDxfWithLayers;
        rc = slWriteWireFrameToDXF(platFromUtf8(argv[2]).c_str(), list, flags) == 0 ? 0 : 1;
        printLayers(map);
        printElements(list, map);
    } else {
        rc = 2;
    }
    slDestroyWireFrame(list);
    slDestroyLayerMap(map);
    return rc;
}

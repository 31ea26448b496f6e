#pragma once
// Applies layout: content size fitters of a subtree children first, then layout groups parents first
// (see layout_group.h). Inactive objects and disabled components are skipped.
namespace eng {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root) { rebuildSubtree(root); }
    static void rebuildSubtree(RectTransform* root);
};

}  // namespace eng

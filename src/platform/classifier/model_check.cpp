/*
 * Walks the parsed model from the learner parameters down to single tree nodes and throws at the
 * first mismatch. The feature and output counts are read first and kept as members, because the
 * later tree checks compare against them. Array lengths are settled before any element is used as
 * an index, and child links are followed only after that. check_model_structure joins the JSON
 * parser to this walk and returns nothing, so coming back without an exception is the success
 * signal.
 */
#include "platform/classifier/model_check.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/classifier/error.h"
#include "platform/classifier/json_document.h"

namespace classifier {

namespace {

using Kind = JsonValue::Kind;

class ModelCheck {
  public:
    // Keeps a reference, so the path has to live as long as the checker.
    explicit ModelCheck(const std::string& path) : path_(path) {}

    void check(const JsonValue& document) {
        const JsonValue& learner = member(document, "learner", Kind::Object);
        const JsonValue& parameters = member(learner, "learner_model_param", Kind::Object);
        num_feature_ = count(parameters, "num_feature", "the number of features");
        if (num_feature_ == 0) fail("declares no features (num_feature 0)");
        const std::int64_t num_class = count(parameters, "num_class", "the number of classes");
        const std::int64_t num_target =
            parameters.find("num_target") ? count(parameters, "num_target", "the number of targets") : 1;
        // Absent or zero counts still leave one output: num_class 0 without num_target gives 1,
        // while num_class 3 gives 3. check_ensemble needs this value as the bound for tree_info.
        output_groups_ = std::max({num_class, num_target, std::int64_t{1}});

        const JsonValue& booster = member(learner, "gradient_booster", Kind::Object);
        const std::string& name = member(booster, "name", Kind::String).text;
        if (name == "gbtree") {
            check_ensemble(member(booster, "model", Kind::Object));
        } else if (name == "dart") {
            // A dart booster wraps an ordinary gbtree, so its model lies one level deeper. The
            // tree count that comes back is needed to match weight_drop, which has one entry per
            // tree.
            const std::int64_t trees =
                check_ensemble(member(member(booster, "gbtree", Kind::Object), "model", Kind::Object));
            if (std::ssize(member(booster, "weight_drop", Kind::Array).items) != trees)
                fail("holds a dart weight list whose length is not the number of trees");
        } else {
            fail("uses the booster \"" + name + "\"; only tree ensembles (gbtree, dart) are read");
        }
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw Error("The classifier file " + path_ + " " + what + ".");
    }

    // The result refers into the parsed document and is valid only while that document exists. A
    // missing key, a wrong kind and a parent that is not an object all end in the same message,
    // since find() gives nullptr for the last.
    const JsonValue& member(const JsonValue& object, const char* key, Kind kind) const {
        const JsonValue* value = object.find(key);
        if (!value || value->kind != kind) fail(std::string("has no valid \"") + key + "\" entry");
        return *value;
    }

    // A non-negative count that XGBoost stores as a decimal string.
    std::int64_t count(const JsonValue& object, const char* key, const char* what) const {
        const auto value = member(object, key, Kind::String).integer();
        // The int32 ceiling turns away "2147483648" although it fits in int64. Text such as "2.0"
        // has no integer value and fails the first test.
        if (!value || *value < 0 || *value > std::numeric_limits<std::int32_t>::max())
            fail(std::string("gives ") + what + " as \"" + member(object, key, Kind::String).text +
                 "\", not a count");
        return *value;
    }

    // Comparing the length here is what lets check_tree index the arrays with any node number
    // below the node count.
    const JsonValue& node_array(const JsonValue& tree, const char* key, std::int64_t length,
                                const std::string& where) const {
        const JsonValue& array = member(tree, key, Kind::Array);
        if (std::ssize(array.items) != length)
            fail("has " + where + " with " + std::to_string(array.items.size()) + " entries in \"" + key +
                 "\" instead of " + std::to_string(length));
        return array;
    }

    std::vector<std::int64_t> integers(const JsonValue& object, const char* key, std::int64_t length,
                                       const std::string& where) const {
        std::vector<std::int64_t> values;
        for (const JsonValue& item : node_array(object, key, length, where).items) {
            // The kind is tested first because integer() would also accept a quoted "5", which is
            // not allowed in these arrays.
            const auto value = item.kind == Kind::Number ? item.integer() : std::nullopt;
            if (!value) fail("has " + where + " with a value in \"" + key + "\" that is not a whole number");
            values.push_back(*value);
        }
        return values;
    }

    // Returns the number of trees.
    std::int64_t check_ensemble(const JsonValue& model) const {
        const JsonValue& parameters = member(model, "gbtree_model_param", Kind::Object);
        const std::int64_t num_trees = count(parameters, "num_trees", "the number of trees");
        if (parameters.find("num_parallel_tree") &&
            count(parameters, "num_parallel_tree", "the number of parallel trees") == 0)
            fail("declares 0 parallel trees per round");
        const JsonValue& trees = member(model, "trees", Kind::Array);
        // The declared count has to equal the real one before the loop below uses it to index
        // trees.items. Zero trees is accepted, and the loops then do nothing.
        if (std::ssize(trees.items) != num_trees)
            fail("declares " + std::to_string(num_trees) + " trees but holds " + std::to_string(trees.items.size()));
        for (const std::int64_t group : integers(model, "tree_info", num_trees, "a tree list")) {
            // Outputs count from 0, so with output_groups_ 3 the groups 0, 1 and 2 pass and 3
            // fails.
            if (group < 0 || group >= output_groups_)
                fail("assigns a tree to output " + std::to_string(group) + " of " + std::to_string(output_groups_));
        }
        for (std::int64_t t = 0; t < num_trees; ++t) check_tree(trees.items[static_cast<std::size_t>(t)], t);
        return num_trees;
    }

    void check_tree(const JsonValue& tree, std::int64_t index) const {
        const std::string where = "tree " + std::to_string(index);
        if (tree.kind != Kind::Object) fail("has a " + where + " that is not an object");
        const JsonValue& id = member(tree, "id", Kind::Number);
        // A tree's id must equal its position in the list. An id that is not a whole number gives
        // an empty optional, which differs from every index and so fails here as well.
        if (id.integer() != index) fail("has " + where + " numbered " + id.text);
        const std::int64_t nodes = count(member(tree, "tree_param", Kind::Object), "num_nodes", "a tree size");
        // The walk below starts at node 0 and marks it without a test, so at least one node has to
        // exist.
        if (nodes == 0) fail("has " + where + " with no nodes");
        for (const char* key : {"split_conditions", "default_left", "base_weights", "loss_changes", "sum_hessian"})
            node_array(tree, key, nodes, where);
        for (const char* key : {"categories", "categories_nodes", "categories_segments", "categories_sizes"}) {
            // These lists may be absent or empty, as in a model with numeric splits only; a single
            // entry is enough to refuse the tree.
            if (const JsonValue* list = tree.find(key); list && !list->items.empty())
                fail("has " + where + " with categorical splits, which are not supported");
        }
        const auto split_types = integers(tree, "split_type", nodes, where);
        if (std::ranges::any_of(split_types, [](std::int64_t t) { return t != 0; }))
            fail("has " + where + " with categorical splits, which are not supported");

        const auto left = integers(tree, "left_children", nodes, where);
        const auto right = integers(tree, "right_children", nodes, where);
        const auto parents = integers(tree, "parents", nodes, where);
        const auto features = integers(tree, "split_indices", nodes, where);
        // Walks down from the root: a node reached twice means a cycle or a shared child.
        std::vector<bool> reached(static_cast<std::size_t>(nodes), false);
        // An explicit stack replaces recursion, so a long chain of nodes does not use up the call
        // stack. A node is pushed only when it is first marked as reached, so the loop ends after
        // at most `nodes` rounds.
        std::vector<std::int64_t> pending{0};
        reached[0] = true;
        while (!pending.empty()) {
            const std::int64_t node = pending.back();
            pending.pop_back();
            const auto n = static_cast<std::size_t>(node);
            const std::string at = "node " + std::to_string(node) + " of " + where;
            // Two -1 links mark a leaf, which has no split to check. A node with just one -1 goes
            // on and fails below, as -1 is not a valid child.
            if (left[n] == -1 && right[n] == -1) continue;
            for (const std::int64_t child : {left[n], right[n]}) {
                // The range test has to come first, because the child number indexes reached and
                // parents right after it.
                if (child < 0 || child >= nodes) fail("has " + at + " pointing to a child outside the tree");
                const auto c = static_cast<std::size_t>(child);
                // With left_children {1, 0, -1}, the root leads to node 1, whose left link returns
                // to node 0; that is already marked, so the tree is refused. A node naming the
                // same child on both sides fails here too, on the second link.
                if (reached[c]) fail("has " + at + " pointing back to a node already in the tree (a cycle)");
                if (parents[c] != node) fail("has " + at + " whose child names another parent");
                reached[c] = true;
                pending.push_back(child);
            }
            // Features also count from 0, so a model with num_feature 4 may split on 0 to 3.
            if (features[n] < 0 || features[n] >= num_feature_)
                fail("has " + at + " splitting on feature " + std::to_string(features[n]) + " of " +
                     std::to_string(num_feature_));
        }
    }

    const std::string& path_;
    std::int64_t num_feature_ = 0;
    std::int64_t output_groups_ = 1;
};

}  // namespace

void check_model_structure(std::string_view text, const std::string& path) {
    // The parsed document is a temporary that lasts until check() returns, which covers the
    // references that member() hands out.
    ModelCheck(path).check(parse_json(text, path));
}

}  // namespace classifier

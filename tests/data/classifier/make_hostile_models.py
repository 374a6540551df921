#!/usr/bin/python3
"""Writes damaged XGBoost model files (JSON) for the classifier's structure check.

Each file is a valid two-tree logistic model (as XGBoost 1.7 saves it) with one fault; the test expects
the refusal named beside each file here. Run from anywhere: files land beside this script.
"""
import copy
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def tree(tree_id, left, right, parents, splits):
    n = len(left)
    return {
        "base_weights": [0.0] * n, "categories": [], "categories_nodes": [], "categories_segments": [],
        "categories_sizes": [], "default_left": [0] * n, "id": tree_id, "left_children": left,
        "loss_changes": [0.0] * n, "parents": parents, "right_children": right,
        "split_conditions": [0.5, -0.5, 0.5][:n] + [0.0] * (n - 3), "split_indices": splits,
        "split_type": [0] * n, "sum_hessian": [1.0] * n,
        "tree_param": {"num_deleted": "0", "num_feature": "2", "num_nodes": str(n), "size_leaf_vector": "0"},
    }


def valid_model():
    trees = [tree(0, [1, -1, -1], [2, -1, -1], [2147483647, 0, 0], [0, 0, 0]),
             tree(1, [1, -1, -1], [2, -1, -1], [2147483647, 0, 0], [1, 0, 0])]
    return {
        "learner": {
            "attributes": {}, "feature_names": [], "feature_types": [],
            "gradient_booster": {
                "model": {"gbtree_model_param": {"num_parallel_tree": "1", "num_trees": "2",
                                                 "size_leaf_vector": "0"},
                          "tree_info": [0, 0], "trees": trees},
                "name": "gbtree"},
            "learner_model_param": {"base_score": "5E-1", "boost_from_average": "1", "num_class": "0",
                                    "num_feature": "2", "num_target": "1"},
            "objective": {"name": "binary:logistic", "reg_loss_param": {"scale_pos_weight": "1"}},
        },
        "version": [1, 7, 4],
    }


def variant(change):
    model = copy.deepcopy(valid_model())
    change(model)
    return json.dumps(model)


def first_tree(model):
    return model["learner"]["gradient_booster"]["model"]["trees"][0]


def set_tree(key, values):
    return lambda m: first_tree(m).__setitem__(key, values)


def main():
    files = {
        "valid.json": variant(lambda m: None),
        # A leaf turned into a split whose left child is the root: prediction would loop for ever.
        "cycle.json": variant(lambda m: (set_tree("left_children", [1, 0, -1])(m),
                                         set_tree("right_children", [2, 2, -1])(m))),
        "child_out_of_range.json": variant(set_tree("right_children", [7, -1, -1])),
        "split_out_of_range.json": variant(set_tree("split_indices", [5, 0, 0])),
        "short_node_array.json": variant(set_tree("left_children", [1, -1])),
        "no_features.json": variant(
            lambda m: m["learner"]["learner_model_param"].__setitem__("num_feature", "0")),
        "tree_count.json": variant(
            lambda m: m["learner"]["gradient_booster"]["model"]["gbtree_model_param"].__setitem__(
                "num_trees", "3")),
        "deep.json": '{"learner": ' + "[" * 5000,
        "duplicate_key.json": variant(lambda m: None).replace('"version"', '"learner": {}, "version"'),
    }
    for name, text in files.items():
        (HERE / name).write_text(text)


if __name__ == "__main__":
    main()

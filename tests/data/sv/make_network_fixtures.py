#!/usr/bin/python3
"""Makes the SV network's weight-file fixtures and their reference outputs.

Files written beside this script:
  network_weights_only.h5   random weights in the Keras weights-only layout (lists at the file's root,
                            fixed-length name texts, as Keras' save_weights writes them)
  network_full_model.h5     the same weights in a whole-model file (lists in "model_weights", variable-length
                            texts, "layer_names" split into chunks as Keras does for long lists)
  network_wrong_shape.h5    fc_1 has a kernel of the wrong shape
  network_missing_layer.h5  lists conv_1 only
  network_huge_kernel.h5    fc_1 declares a (2^20, 2^20) kernel: refused before anything is allocated
  network_reference.json    inputs (by formula, see window_inputs) and outputs of an independent NumPy
                            forward pass in float64

The large dense kernel is sparse and gzip-compressed to keep the files small; HDF5 reads it transparently.
"""
import json
import os

import h5py
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
LAYERS = ["input_1", "conv_1", "pool_1", "conv_2", "pool_2", "flatten", "fc_1", "dropout", "fc_2"]
SHAPES = {"conv_1": (3, 3, 1, 32), "conv_2": (3, 3, 32, 64), "fc_1": (1600, 512), "fc_2": (512, 6)}
N_WINDOWS = 250


def random_weights(seed=20240611):
    rng = np.random.default_rng(seed)
    weights = {}
    for name, shape in SHAPES.items():
        fan_in = int(np.prod(shape[:-1]))
        kernel = rng.normal(0.0, np.sqrt(2.0 / fan_in), size=shape)
        if name == "fc_1":
            # Sparse, on a grid of 1/64: compresses well and still spreads the outputs.
            kernel = np.where(rng.random(shape) < 0.03, np.round(kernel * np.sqrt(1 / 0.03) * 64) / 64, 0.0)
        bias = rng.normal(0.0, 0.1, size=shape[-1])
        weights[name] = (kernel.astype(np.float32), bias.astype(np.float32))
    return weights


def window_inputs(n):
    """Window k of row n: (sin(0.37 k + 1.3 n) + 1) / 2 * (1 - 0.5 cos(0.11 k n)), as float32."""
    k = np.arange(441, dtype=np.float64)[None, :]
    rows = np.arange(n, dtype=np.float64)[:, None]
    values = (np.sin(0.37 * k + 1.3 * rows) + 1.0) / 2.0 * (1.0 - 0.5 * np.cos(0.11 * k * rows))
    return values.astype(np.float32)


def conv_same_relu(x, kernel, bias):
    """Cross-correlation with zero padding: sum over the nine shifts of the padded input."""
    n, h, w, _ = x.shape
    padded = np.pad(x, ((0, 0), (1, 1), (1, 1), (0, 0)))
    out = np.zeros((n, h, w, kernel.shape[3]))
    for ky in range(3):
        for kx in range(3):
            out += np.einsum("nhwc,co->nhwo", padded[:, ky:ky + h, kx:kx + w, :], kernel[ky, kx])
    return np.maximum(out + bias, 0.0)


def max_pool(x):
    n, h, w, c = x.shape
    x = x[:, :h // 2 * 2, :w // 2 * 2, :]
    return x.reshape(n, h // 2, 2, w // 2, 2, c).max(axis=(2, 4))


def forward(windows, weights):
    """Float64 forward pass; windows are n × 441 in row order."""
    w = {k: (v[0].astype(np.float64), v[1].astype(np.float64)) for k, v in weights.items()}
    x = windows.astype(np.float64).reshape(-1, 21, 21, 1)
    x = max_pool(conv_same_relu(x, *w["conv_1"]))
    x = max_pool(conv_same_relu(x, *w["conv_2"]))
    x = x.reshape(x.shape[0], -1)
    x = np.maximum(x @ w["fc_1"][0] + w["fc_1"][1], 0.0)
    return 1.0 / (1.0 + np.exp(-(x @ w["fc_2"][0] + w["fc_2"][1])))


def write_layers(root, weights, text):
    """Layer groups with their "weight_names" and arrays at the paths those names give."""
    for layer in LAYERS:
        group = root.create_group(layer)
        if layer not in weights:
            group.attrs["weight_names"] = np.array([], dtype="S1")
            continue
        kernel, bias = weights[layer]
        names = [f"{layer}/kernel:0", f"{layer}/bias:0"]
        group.attrs["weight_names"] = text(names)
        options = {"compression": "gzip", "compression_opts": 9, "shuffle": True} if kernel.size > 100000 else {}
        group.create_dataset(names[0], data=kernel, **options)
        group.create_dataset(names[1], data=bias)


def fixed_texts(names):
    return np.array([n.encode("utf8") for n in names])


def variable_texts(names):
    return np.array(names, dtype=h5py.string_dtype("utf-8"))


def write_weights_only(path, weights, layers=LAYERS):
    with h5py.File(path, "w") as f:
        f.attrs["layer_names"] = fixed_texts(layers)
        f.attrs["backend"] = b"tensorflow"
        f.attrs["keras_version"] = b"2.11.0"
        write_layers(f, {k: v for k, v in weights.items() if k in layers}, fixed_texts)


def write_full_model(path, weights):
    with h5py.File(path, "w") as f:
        f.attrs["model_config"] = json.dumps({"class_name": "Sequential", "config": {"name": "sv_network"}})
        f.attrs["training_config"] = json.dumps({"loss": "binary_crossentropy", "optimizer_config": "adam"})
        group = f.create_group("model_weights")
        group.attrs["layer_names0"] = variable_texts(LAYERS[:4])
        group.attrs["layer_names1"] = variable_texts(LAYERS[4:])
        write_layers(group, weights, variable_texts)
        f.create_group("optimizer_weights")


def write_huge_kernel(path, weights):
    """fc_1 declares a (2^20, 2^20) kernel (4 TiB of floats) that is never written, so the file stays small."""
    write_weights_only(path, {k: v for k, v in weights.items() if k != "fc_1"})
    with h5py.File(path, "a") as f:
        group = f["fc_1"]
        names = ["fc_1/kernel:0", "fc_1/bias:0"]
        group.attrs["weight_names"] = fixed_texts(names)
        group.create_dataset(names[0], shape=(1 << 20, 1 << 20), dtype="f4", chunks=(256, 256))
        group.create_dataset(names[1], data=weights["fc_1"][1])


def main():
    weights = random_weights()
    write_weights_only(os.path.join(HERE, "network_weights_only.h5"), weights)
    write_full_model(os.path.join(HERE, "network_full_model.h5"), weights)

    wrong = dict(weights)
    wrong["fc_1"] = (weights["fc_1"][0][:, :8].copy(), weights["fc_1"][1][:8].copy())
    write_weights_only(os.path.join(HERE, "network_wrong_shape.h5"), wrong)
    write_weights_only(os.path.join(HERE, "network_missing_layer.h5"), weights, layers=["input_1", "conv_1"])
    write_huge_kernel(os.path.join(HERE, "network_huge_kernel.h5"), weights)

    outputs = forward(window_inputs(N_WINDOWS), weights)
    spread = outputs.std(axis=0)
    assert (spread > 0.02).all(), f"reference outputs hardly vary: {spread}"
    with open(os.path.join(HERE, "network_reference.json"), "w") as f:
        json.dump({"windows": N_WINDOWS, "outputs": [[float(v) for v in row] for row in outputs]}, f, indent=0)


if __name__ == "__main__":
    main()

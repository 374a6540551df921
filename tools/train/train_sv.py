#!/usr/bin/python3
"""Trains the SV networks: one network on the windows of every band, then a copy of it tuned on each band's
own windows, written as models/corvex/<band>/CNN-weights.<tag>.h5 in the Keras weights-only layout that the
application's network runtime reads. With --refine, each band's network starts from its file instead and is
tuned again (on windows that include the hard negatives its first version voted for).

  train_sv.py DATA.npz [DATA.npz ...] --tag sim1 [--epochs 4] [--tune-epochs 2] [--seed 1] [--refine]
      [--hard HARD.npz ... --hard-weight W]

Windows of the --hard sets (negatives that networks wrongly voted for) each weigh W ordinary negatives.
"""
import argparse
import os
import time

import h5py
import numpy as np
import torch
from torch import nn

from common import BANDS, MODELS, VOTE_HIGH, VOTE_LOW

LAYERS = ["input_1", "conv_1", "pool_1", "conv_2", "pool_2", "flatten", "fc_1", "dropout", "fc_2"]
# Transposing a window shows the mirrored pair: the two strands change places.
TRANSPOSED_LABELS = [0, 2, 1, 3, 4, 5]


class SvNet(nn.Module):
    """The application's network: conv 32, pool, conv 64, pool, dense 512, dropout, 6 sigmoid outputs."""

    def __init__(self):
        super().__init__()
        self.conv_1 = nn.Conv2d(1, 32, 3, padding=1)
        self.conv_2 = nn.Conv2d(32, 64, 3, padding=1)
        self.fc_1 = nn.Linear(1600, 512)
        self.fc_2 = nn.Linear(512, 6)
        self.dropout = nn.Dropout(0.5)

    def forward(self, x):  # x: n × 441, row after row; returns logits
        x = x.view(-1, 1, 21, 21)
        x = nn.functional.max_pool2d(torch.relu(self.conv_1(x)), 2)
        x = nn.functional.max_pool2d(torch.relu(self.conv_2(x)), 2)
        x = x.permute(0, 2, 3, 1).reshape(x.shape[0], -1)  # channels last, as the runtime flattens
        return self.fc_2(self.dropout(torch.relu(self.fc_1(x))))


def keras_arrays(net):
    conv = lambda layer: (layer.weight.detach().numpy().transpose(2, 3, 1, 0), layer.bias.detach().numpy())
    dense = lambda layer: (layer.weight.detach().numpy().T, layer.bias.detach().numpy())
    return {"conv_1": conv(net.conv_1), "conv_2": conv(net.conv_2), "fc_1": dense(net.fc_1),
            "fc_2": dense(net.fc_2)}


def write_weights(path, net):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    arrays = keras_arrays(net)
    with h5py.File(path, "w") as f:
        f.attrs["layer_names"] = np.array([n.encode() for n in LAYERS])
        f.attrs["backend"] = b"tensorflow"
        f.attrs["keras_version"] = b"2.11.0"
        for layer in LAYERS:
            group = f.create_group(layer)
            if layer not in arrays:
                group.attrs["weight_names"] = np.array([], dtype="S1")
                continue
            names = [f"{layer}/kernel:0", f"{layer}/bias:0"]
            group.attrs["weight_names"] = np.array([n.encode() for n in names])
            kernel, bias = arrays[layer]
            group.create_dataset(names[0], data=np.ascontiguousarray(kernel, np.float32), compression="gzip",
                                 compression_opts=9, shuffle=True)
            group.create_dataset(names[1], data=bias.astype(np.float32))


def read_weights(path):
    """A network with the weights of a file written by write_weights."""
    net = SvNet()
    with h5py.File(path) as f:
        for name in ("conv_1", "conv_2", "fc_1", "fc_2"):
            kernel, bias = (np.asarray(f[name][f"{name}/{part}:0"]) for part in ("kernel", "bias"))
            layer = getattr(net, name)
            weight = kernel.transpose(3, 2, 0, 1) if kernel.ndim == 4 else kernel.T
            layer.weight.data = torch.from_numpy(np.ascontiguousarray(weight))
            layer.bias.data = torch.from_numpy(bias)
    return net.eval()


def augmented(x, y, hardness):
    xt = x.reshape(-1, 21, 21).transpose(0, 2, 1).reshape(-1, 441)
    return np.concatenate([x, xt]), np.concatenate([y, y[:, TRANSPOSED_LABELS]]), np.concatenate([hardness] * 2)


def fit(net, x, y, hardness, epochs, lr, rng):
    """Binary cross-entropy on the six sigmoid outputs; breakpoint windows weigh as much as all ordinary
    negatives together, each negative its hardness (1, or the weight of the hard sets)."""
    positive = y[:, :4].max(axis=1) > 0
    ordinary = ~positive & (hardness == 1)
    weight = np.where(positive, max(1.0, ordinary.sum() / max(1, positive.sum())), hardness).astype(np.float32)
    xt, yt, wt = torch.from_numpy(x), torch.from_numpy(y), torch.from_numpy(weight)
    optimiser = torch.optim.Adam(net.parameters(), lr=lr)
    loss_of = nn.BCEWithLogitsLoss(reduction="none")
    for epoch in range(epochs):
        net.train()
        order = torch.from_numpy(rng.permutation(len(x)))
        total = 0.0
        for first in range(0, len(x), 128):
            batch = order[first:first + 128]
            loss = (loss_of(net(xt[batch]), yt[batch]).mean(axis=1) * wt[batch]).sum() / wt[batch].sum()
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            total += float(loss) * len(batch)
        print(f"  epoch {epoch + 1}: loss {total / len(x):.4f}", flush=True)


def votes(net, x):
    """The application's vote: an orientation above VOTE_HIGH and both negatives below VOTE_LOW."""
    net.eval()
    with torch.no_grad():
        p = torch.sigmoid(net(torch.from_numpy(x))).numpy()
    return (p[:, :4].max(axis=1) > VOTE_HIGH) & (p[:, 4:].max(axis=1) < VOTE_LOW), p


def report(net, x, y, name):
    vote, p = votes(net, x)
    positive = y[:, :4].max(axis=1) > 0
    right = (p[:, :4] > 0.5) == (y[:, :4] > 0.5)
    print(f"  {name}: recall {vote[positive].mean():.3f}, orientation right {right[positive & vote].all(axis=1).mean():.3f}, "
          f"false votes {vote[~positive].mean():.4f} of {(~positive).sum()}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("data", nargs="+")
    parser.add_argument("--tag", required=True)
    parser.add_argument("--epochs", type=int, default=4)
    parser.add_argument("--tune-epochs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--refine", action="store_true", help="tune each band's written network again")
    parser.add_argument("--hard", nargs="*", default=[], help="sets of hard negatives")
    parser.add_argument("--hard-weight", type=float, default=1.0)
    args = parser.parse_args()
    torch.set_num_threads(1)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)
    parts = [np.load(path) for path in args.data + args.hard]
    x = np.concatenate([p["x"] for p in parts]).astype(np.float32)
    y = np.concatenate([p["y"] for p in parts]).astype(np.float32)
    band = np.concatenate([p["band"] for p in parts])
    hardness = np.concatenate([np.full(len(p["y"]), args.hard_weight if k >= len(args.data) else 1.0, np.float32)
                               for k, p in enumerate(parts)])
    held = rng.random(len(x)) < 0.1
    started = time.time()
    path_of = lambda name: os.path.join(MODELS, "corvex", name, f"CNN-weights.{args.tag}.h5")
    if not args.refine:
        base = SvNet()
        print(f"all bands: {(~held).sum()} windows", flush=True)
        fit(base, *augmented(x[~held], y[~held], hardness[~held]), args.epochs, 1e-3, rng)
        report(base, x[held], y[held], "held-out windows, all bands")
    for k, (name, _, _) in enumerate(BANDS):
        net = read_weights(path_of(name)) if args.refine else SvNet()
        if not args.refine:
            net.load_state_dict(base.state_dict())
        mine = (band == k) & ~held
        print(f"{name}: {mine.sum()} windows", flush=True)
        fit(net, *augmented(x[mine], y[mine], hardness[mine]), args.tune_epochs, 3e-4, rng)
        report(net, x[held & (band == k)], y[held & (band == k)], "held-out windows")
        write_weights(path_of(name), net)
    print(f"SV networks trained in {time.time() - started:.0f} s")


if __name__ == "__main__":
    main()

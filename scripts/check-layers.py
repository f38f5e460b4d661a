#!/usr/bin/env python3
"""Checks the tree's includes against its declared link graph and layer order.

Usage: check-layers.py <build>/layers.json [cmake/layers.txt]

layers.json is written by the configure step (cmake/LayerGraph.cmake): every target with its
files, include roots, direct links to the tree's own libraries and to imported ones (Qt
modules, packages), and the imported libraries' links among themselves. layers.txt lists the
libraries from the bottom layer up, one layer a line, and the libraries that some targets
never load, one target a line: "<target> loads no <library>...".

Rules:
  1. Every library of the tree has a place in layers.txt, and every name there is a library.
  2. A library links only libraries of lower layers (so the graph has no cycles).
  3. A file includes only headers of its own target and of the libraries its target may see:
     those it links, and what they link publicly.
  4. A header of a library includes only what the library links publicly; a library links
     publicly only what its headers include (what only .cpp files use is a private link).
  5. Every header of the tree's libraries belongs to a target.
  6. Every folder with a CMakeLists.txt is added by its parent's add_subdirectory() (a folder
     left out would drop its tests without a word).
  7. Every file of a library lies in a folder of that library: a library owns the folders it
     names (the folder of its CMakeLists.txt by default), and a file belongs to the owner of
     the nearest such folder above it. No folder is owned twice.
  8. Every resource bundle (.qrc) of a library is initialised by that library: one of its
     files names it in Q_INIT_RESOURCE. A program that links the library statically keeps
     the bundle only then.
  9. A target with a "loads no" line in layers.txt reaches none of the libraries listed there
     through any chain of links, private ones included (a shared library loads what it
     links privately as well): the headless programs load no widget kit.
 10. An include prefix names one folder tree: the first folder of a quoted include
     ("Tasks/" of "Tasks/Task.h") is a folder below at most one of the tree's include roots,
     so that the include says where its header lies whichever roots a target sees.
Prints one line per finding, naming the file, the include and the rule, and exits 1 when
there is any.
"""
import json
import os
import re
import sys

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.MULTILINE)
QUOTED_INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LOADS_NO_RE = re.compile(r'^(\S+)\s+loads\s+no\s+(.+)$')
HEADER_SUFFIXES = ('.h', '.hpp', '.tpp', '.inc')


def read_layer_file(path):
    """The layers, bottom first, and the "loads no" lines as (target, [library...])."""
    layers = []
    bans = []
    with open(path, encoding='utf-8') as stream:
        for line in stream:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            match = LOADS_NO_RE.match(line)
            if match:
                bans.append((match.group(1), match.group(2).split()))
            else:
                layers.append(line.split())
    return layers, bans


def read_layers(path):
    return read_layer_file(path)[0]


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.DOTALL)
    return re.sub(r'//[^\n]*', '', text)


def includes_of(path):
    try:
        with open(path, encoding='utf-8', errors='replace') as stream:
            text = strip_comments(stream.read())
    except OSError:
        return []
    found = []
    for match in INCLUDE_RE.finditer(text):
        line = text.count('\n', 0, match.start()) + 1
        found.append((line, match.group(1)))
    return found


class Graph:
    def __init__(self, data, layers):
        self.source_root = data['sourceRoot']
        self.targets = data['targets']
        self.layer_of = {}
        for index, names in enumerate(layers):
            for name in names:
                self.layer_of[name] = index
        # A file may be listed by several targets (a benchmark that builds a library's
        # source into itself, a header shared by tests).
        self.owners = {}
        for name, target in self.targets.items():
            for path in target['files']:
                self.owners.setdefault(os.path.normpath(path), set()).add(name)
        roots = set()
        for target in self.targets.values():
            roots.update(os.path.normpath(r) for r in target['includeRoots'])
        self.roots = sorted(roots)

    def rel(self, path):
        return os.path.relpath(path, self.source_root)

    def public_closure(self, names):
        seen = set()
        stack = list(names)
        while stack:
            name = stack.pop()
            if name in seen or name not in self.targets:
                continue
            seen.add(name)
            stack.extend(self.targets[name]['public'])
        return seen

    def visible_from(self, name):
        target = self.targets[name]
        return self.public_closure(target['public'] + target['private']) | {name}

    def visible_from_headers(self, name):
        return self.public_closure(self.targets[name]['public']) | {name}

    def resolve(self, including_file, include):
        candidates = [os.path.join(os.path.dirname(including_file), include)]
        candidates += [os.path.join(root, include) for root in self.roots]
        for candidate in candidates:
            candidate = os.path.normpath(candidate)
            if os.path.isfile(candidate) and candidate.startswith(self.source_root + os.sep):
                return candidate
        return None


def check(data, layers):
    graph = Graph(data, layers)
    findings = []
    libraries = {n for n, t in graph.targets.items() if t['kind'] == 'library'}

    # 1. Every library has a layer; every layer name is a library.
    for name in sorted(libraries):
        if name not in graph.layer_of:
            findings.append(f'cmake/layers.txt: library {name} has no layer (rule: every library of the tree is placed in the layer order)')
    for name in sorted(graph.layer_of):
        if name not in libraries:
            findings.append(f'cmake/layers.txt: {name} is not a library of the tree (rule: the layer order names only libraries)')

    # 2. Links go strictly downward.
    for name in sorted(libraries):
        if name not in graph.layer_of:
            continue
        target = graph.targets[name]
        for dep in sorted(set(target['public'] + target['private'])):
            if dep in graph.layer_of and graph.layer_of[dep] >= graph.layer_of[name]:
                findings.append(
                    f'{name} links {dep}, which is not below it in cmake/layers.txt '
                    f'(rule: a library links only libraries of lower layers)')

    # 3, 4, 5. Includes against the declared links.
    used_publicly = {name: set() for name in graph.targets}
    for name in sorted(graph.targets):
        target = graph.targets[name]
        visible = graph.visible_from(name)
        visible_headers = graph.visible_from_headers(name)
        for path in target['files']:
            path = os.path.normpath(path)
            is_header = path.endswith(HEADER_SUFFIXES)
            for line, include in includes_of(path):
                resolved = graph.resolve(path, include)
                if resolved is None:
                    continue
                owners = graph.owners.get(resolved)
                where = f'{graph.rel(path)}:{line}'
                if owners is None:
                    if target['kind'] == 'library':
                        findings.append(
                            f'{where}: includes "{include}" ({graph.rel(resolved)}), which no target lists '
                            f'(rule: every header belongs to the library that lists it)')
                    continue
                if name in owners:
                    continue
                seen = owners & visible
                owner = sorted(seen or owners)[0]
                if not seen:
                    findings.append(
                        f'{where}: includes "{include}" of {owner}, which {name} does not link '
                        f'(rule: a file includes only headers of its own library and of the libraries it links)')
                    continue
                if is_header and target['kind'] == 'library':
                    if not owners & visible_headers:
                        findings.append(
                            f'{where}: header includes "{include}" of {owner}, which {name} links only privately '
                            f'(rule: what a library\'s headers include is a public link)')
                    used_publicly[name].update(owners & visible_headers)

    for name in sorted(libraries):
        target = graph.targets[name]
        if not target['files']:
            continue  # an interface library only gathers links for its users
        for dep in sorted(target['public']):
            reach = graph.public_closure([dep])
            if not (reach & used_publicly[name]):
                findings.append(
                    f'{name} links {dep} publicly, but no header of {name} includes it '
                    f'(rule: what only .cpp files use is a private link)')
    return findings


def check_ownership(data):
    """Rule 7: a file's folder names its library."""
    findings = []
    root = data['sourceRoot']
    owner_of = {}
    for name, target in sorted(data['targets'].items()):
        if target['kind'] != 'library':
            continue
        for folder in target.get('folders', [target.get('sourceDir', root)]):
            folder = os.path.normpath(folder)
            if folder in owner_of and owner_of[folder] != name:
                findings.append(f'{os.path.relpath(folder, root)}: owned by both {owner_of[folder]} and {name} '
                                f'(rule: every folder belongs to one library)')
            owner_of.setdefault(folder, name)
    for name, target in sorted(data['targets'].items()):
        if target['kind'] != 'library':
            continue
        for path in target['files']:
            path = os.path.normpath(path)
            if not path.startswith(root + os.sep):
                continue
            folder = os.path.dirname(path)
            while folder not in owner_of and folder.startswith(root + os.sep):
                folder = os.path.dirname(folder)
            owner = owner_of.get(folder)
            if owner != name:
                where = f'folder {os.path.relpath(folder, root)} of {owner}' if owner else 'no library\'s folder'
                findings.append(f'{os.path.relpath(path, root)}: a file of {name} lies in {where} '
                                f'(rule: every file lies in a folder of its library)')
    return findings


def check_folders(source_root):
    findings = []
    for folder, subfolders, files in os.walk(source_root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith('.') and d != 'third_party'
                               and not os.path.exists(os.path.join(folder, d, 'CMakeCache.txt')))
        if folder == source_root or 'CMakeLists.txt' not in files:
            continue
        # Added by the nearest folder above that has a CMakeLists.txt, by its relative path.
        parent = os.path.dirname(folder)
        while parent != source_root and not os.path.isfile(os.path.join(parent, 'CMakeLists.txt')):
            parent = os.path.dirname(parent)
        name = os.path.relpath(folder, parent)
        try:
            with open(os.path.join(parent, 'CMakeLists.txt'), encoding='utf-8') as stream:
                text = strip_cmake_comments(stream.read())
        except OSError:
            text = ''
        if not re.search(r'add_subdirectory\(\s*"?' + re.escape(name) + r'"?[\s)]', text):
            findings.append(f'{os.path.relpath(folder, source_root)}/CMakeLists.txt: not added by '
                            f'{os.path.relpath(parent, source_root) or "."}/CMakeLists.txt '
                            f'(rule: every folder with a CMakeLists.txt is added by its parent)')
    return findings


def check_resources(data):
    """Rule 8: a library initialises its own resource bundles."""
    findings = []
    for name, target in sorted(data['targets'].items()):
        if target['kind'] != 'library':
            continue
        bundles = sorted(set(target.get('resources', [])))
        if not bundles:
            continue
        initialised = set()
        for path in target['files']:
            try:
                with open(path, encoding='utf-8', errors='replace') as stream:
                    text = strip_comments(stream.read())
            except OSError:
                continue
            initialised.update(re.findall(r'Q_INIT_RESOURCE\(\s*(\w+)\s*\)', text))
        for bundle in bundles:
            if bundle not in initialised:
                findings.append(f'{name}: resource bundle {bundle} is not initialised by {name} '
                                f'(rule: a library names each of its bundles in Q_INIT_RESOURCE)')
    return findings


def check_loads(data, bans):
    """Rule 9: what a target loads, through every link, leaves out what layers.txt bans."""
    findings = []
    targets = data['targets']
    imported = data.get('imported', {})

    def links_of(name):
        if name in targets:
            target = targets[name]
            return target['public'] + target['private'] + target.get('imported', [])
        return imported.get(name, [])

    for name, banned in bans:
        if name not in targets:
            findings.append(f'cmake/layers.txt: {name} is not a target of the tree '
                            f'(rule: a "loads no" line names a target)')
            continue
        for library in banned:
            if library not in targets and library not in imported:
                findings.append(f'cmake/layers.txt: {library}, which {name} must not load, is no library '
                                f'of the tree and no imported library that one links (rule: a "loads no" '
                                f'line names libraries)')
        # Breadth first, so that each finding shows a shortest chain.
        reached_from = {name: None}
        queue = [name]
        while queue:
            current = queue.pop(0)
            for dep in links_of(current):
                if dep not in reached_from:
                    reached_from[dep] = current
                    queue.append(dep)
        for library in banned:
            if library == name or library not in reached_from:
                continue
            chain = [library]
            while reached_from[chain[-1]] is not None:
                chain.append(reached_from[chain[-1]])
            findings.append(f'{name} loads {library} through {" -> ".join(reversed(chain))} '
                            f'(rule: a target loads none of the libraries its "loads no" line in '
                            f'cmake/layers.txt names, through any link)')
    return findings


def check_prefixes(data):
    """Rule 10: the first folder of a quoted include is found below one include root only."""
    root = data['sourceRoot']
    roots = set()
    for target in data['targets'].values():
        for folder in target['includeRoots']:
            folder = os.path.normpath(folder)
            if folder == root or folder.startswith(root + os.sep):
                roots.add(folder)
    files = set()
    for target in data['targets'].values():
        files.update(os.path.normpath(path) for path in target['files'])
    # prefix -> (roots that hold a folder of that name, the first include that uses it)
    seen = {}
    for path in sorted(files):
        try:
            with open(path, encoding='utf-8', errors='replace') as stream:
                text = strip_comments(stream.read())
        except OSError:
            continue
        for match in QUOTED_INCLUDE_RE.finditer(text):
            include = match.group(1)
            if '/' not in include:
                continue
            prefix = include.split('/', 1)[0]
            if prefix in ('.', '..') or prefix in seen:
                continue
            trees = sorted(r for r in roots if os.path.isdir(os.path.join(r, prefix)))
            line = text.count('\n', 0, match.start()) + 1
            seen[prefix] = (trees, f'{os.path.relpath(path, root)}:{line}', include)
    findings = []
    for prefix, (trees, where, include) in sorted(seen.items()):
        if len(trees) > 1:
            folders = ', '.join(os.path.relpath(os.path.join(r, prefix), root) for r in trees)
            findings.append(f'{where}: includes "{include}", and the prefix "{prefix}/" names the folders {folders} '
                            f'(rule: an include prefix resolves into one folder tree)')
    return findings


def strip_cmake_comments(text):
    return re.sub(r'#[^\n]*', '', text)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    with open(argv[1], encoding='utf-8') as stream:
        data = json.load(stream)
    layers_path = argv[2] if len(argv) > 2 else os.path.join(data['sourceRoot'], 'cmake', 'layers.txt')
    layers, bans = read_layer_file(layers_path)
    findings = (check(data, layers) + check_ownership(data)
                + check_folders(data['sourceRoot']) + check_resources(data) + check_loads(data, bans)
                + check_prefixes(data))
    for finding in findings:
        print(finding)
    if findings:
        print(f'{len(findings)} layering finding(s).', file=sys.stderr)
        return 1
    print(f'Layering checked: {len(data["targets"])} targets, no findings.')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

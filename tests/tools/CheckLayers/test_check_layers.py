#!/usr/bin/env python3
"""The layering checker on small trees written to a temporary folder: a clean tree passes,
and each kind of upward or hidden dependency fails with a line that names the file, the
include and the rule."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), '..', '..', '..', 'scripts', 'check-layers.py')


class Tree:
    """Two libraries, Low below High, each with a header and a source in a folder of its
    own, and a test program that links High. Imported libraries (Qt's modules) are named by
    the targets' "imported" lists and linked among themselves in `imported`."""

    def __init__(self, root):
        self.root = root
        self.files = {
            'low/Low.h': '#pragma once\nint low();\n',
            'low/Low.cpp': '#include "Low.h"\nint low() { return 1; }\n',
            'high/High.h': '#pragma once\nint high();\n',
            'high/High.cpp': '#include "High.h"\n#include "Low.h"\nint high() { return low(); }\n',
            'tests/tst_high.cpp': '#include "High.h"\nint main() { return high(); }\n',
        }
        self.layers = 'Low\nHigh\n'
        self.targets = {
            'Low': {'kind': 'library', 'dir': 'low', 'files': ['low/Low.h', 'low/Low.cpp'],
                    'public': [], 'private': []},
            'High': {'kind': 'library', 'dir': 'high', 'files': ['high/High.h', 'high/High.cpp'],
                     'public': [], 'private': ['Low']},
            'tst_high': {'kind': 'test', 'dir': 'tests', 'files': ['tests/tst_high.cpp'],
                         'public': [], 'private': ['High']},
        }
        self.imported = {'Qt5::Core': [], 'Qt5::Gui': ['Qt5::Core'], 'Qt5::Widgets': ['Qt5::Gui'],
                         'Qt5::Svg': ['Qt5::Widgets', 'Qt5::Gui']}

    def run(self):
        for rel, text in self.files.items():
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as stream:
                stream.write(text)
        graph = {'sourceRoot': self.root, 'targets': {}}
        for name, target in self.targets.items():
            graph['targets'][name] = {
                'kind': target['kind'],
                'sourceDir': os.path.join(self.root, target['dir']),
                'folders': [os.path.join(self.root, f) for f in target.get('folders', [target['dir']])],
                'files': [os.path.join(self.root, f) for f in target['files']],
                'includeRoots': [os.path.join(self.root, t['dir']) for t in self.targets.values()
                                 if t['kind'] == 'library'],
                'public': target['public'],
                'private': target['private'],
                'imported': target.get('imported', []),
                'resources': target.get('resources', []),
            }
        graph['imported'] = self.imported
        graph_path = os.path.join(self.root, 'layers.json')
        with open(graph_path, 'w', encoding='utf-8') as stream:
            json.dump(graph, stream)
        layers_path = os.path.join(self.root, 'layers.txt')
        with open(layers_path, 'w', encoding='utf-8') as stream:
            stream.write(self.layers)
        result = subprocess.run([sys.executable, CHECKER, graph_path, layers_path],
                                capture_output=True, text=True, check=False)
        return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.tree = Tree(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_clean_tree_passes(self):
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)

    def test_upward_include_fails_naming_file_include_and_rule(self):
        self.tree.files['low/Low.cpp'] = '#include "Low.h"\n#include "High.h"\nint low() { return 1; }\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('low/Low.cpp:2: includes "High.h" of High, which Low does not link', out)
        self.assertIn('rule: a file includes only headers of its own library and of the libraries it links', out)

    def test_upward_link_fails(self):
        self.tree.targets['Low']['private'] = ['High']
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('Low links High, which is not below it in cmake/layers.txt', out)

    def test_header_needs_public_link(self):
        self.tree.files['high/High.h'] = '#pragma once\n#include "Low.h"\nint high();\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('high/High.h:2: header includes "Low.h" of Low, which High links only privately', out)
        self.tree.targets['High']['public'] = ['Low']
        self.tree.targets['High']['private'] = []
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)

    def test_public_link_unused_by_headers_fails(self):
        self.tree.targets['High']['public'] = ['Low']
        self.tree.targets['High']['private'] = []
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('High links Low publicly, but no header of High includes it', out)

    def test_include_through_a_private_link_is_not_visible_to_users(self):
        self.tree.files['tests/tst_high.cpp'] = '#include "High.h"\n#include "Low.h"\nint main() { return high(); }\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('tests/tst_high.cpp:2: includes "Low.h" of Low, which tst_high does not link', out)

    def test_resource_bundle_not_initialised_by_its_library_fails(self):
        self.tree.targets['High']['resources'] = ['HighData']
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('High: resource bundle HighData is not initialised by High', out)
        # Named in a comment only: still not initialised.
        self.tree.files['high/High.cpp'] += '// Q_INIT_RESOURCE(HighData);\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.tree.files['high/High.cpp'] += 'static void init() { Q_INIT_RESOURCE(HighData); }\n'
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)

    def test_folder_not_added_by_its_parent_fails(self):
        self.tree.files['CMakeLists.txt'] = 'add_subdirectory(low)\nadd_subdirectory(high)\n'
        self.tree.files['low/CMakeLists.txt'] = ''
        self.tree.files['high/CMakeLists.txt'] = ''
        self.tree.files['tests/CMakeLists.txt'] = ''
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('tests/CMakeLists.txt: not added by ./CMakeLists.txt', out)
        self.tree.files['CMakeLists.txt'] += 'add_subdirectory(tests)\n'
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)

    def test_file_outside_its_library_folders_fails(self):
        # A file of High kept in Low's folder, and the same file once High owns a
        # sub-folder of low/ where it lies.
        self.tree.files['low/HighPart.h'] = '#pragma once\n'
        self.tree.targets['High']['files'].append('low/HighPart.h')
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('low/HighPart.h: a file of High lies in folder low of Low', out)
        self.assertIn('rule: every file lies in a folder of its library', out)
        del self.tree.files['low/HighPart.h']
        self.tree.files['low/high-part/HighPart.h'] = '#pragma once\n'
        self.tree.targets['High']['files'][-1] = 'low/high-part/HighPart.h'
        self.tree.targets['High']['folders'] = ['high', 'low/high-part']
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)

    def test_folder_owned_by_two_libraries_fails(self):
        self.tree.targets['High']['folders'] = ['high', 'low']
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('low: owned by both', out)

    def test_library_missing_from_layer_order_fails(self):
        self.tree.layers = 'Low\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('library High has no layer', out)

    def test_banned_library_reached_through_any_link_fails_naming_the_chain(self):
        # (what the program must not load, the links added, the chain the finding names)
        cases = [
            ('Qt5::Widgets', {'Low': ['Qt5::Svg']}, 'tst_high -> High -> Low -> Qt5::Svg -> Qt5::Widgets'),
            ('Qt5::Widgets', {'tst_high': ['Qt5::Widgets']}, 'tst_high -> Qt5::Widgets'),
            ('Low', {}, 'tst_high -> High -> Low'),
        ]
        for banned, links, chain in cases:
            with self.subTest(banned=banned, links=links):
                tree = Tree(self.folder.name)
                tree.layers += f'tst_high loads no {banned}\n'
                for name, imported in links.items():
                    tree.targets[name]['imported'] = imported
                code, out = tree.run()
                self.assertEqual(code, 1)
                self.assertIn(f'tst_high loads {banned} through {chain}', out)
                self.assertIn('rule: a target loads none of the libraries its "loads no" line', out)

    def test_program_that_loads_only_what_it_may_passes(self):
        self.tree.layers += 'tst_high loads no Qt5::Widgets\n'
        self.tree.targets['Low']['imported'] = ['Qt5::Gui']
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)

    def test_loads_no_line_naming_unknown_target_or_library_fails(self):
        self.tree.layers += 'tst_nothing loads no Qt5::Widgets\ntst_high loads no Qt5::Widgetz\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('tst_nothing is not a target of the tree', out)
        self.assertIn('Qt5::Widgetz, which tst_high must not load, is no library', out)

    def test_include_prefix_found_below_two_include_roots_fails(self):
        # "Shared/" is a folder below both libraries' roots: an include of it is ambiguous,
        # whichever of the two it means.
        self.tree.files['low/Shared/Part.h'] = '#pragma once\n'
        self.tree.files['high/Shared/Other.h'] = '#pragma once\n'
        self.tree.targets['Low']['files'].append('low/Shared/Part.h')
        self.tree.targets['High']['files'].append('high/Shared/Other.h')
        code, out = self.tree.run()
        self.assertEqual(code, 0, out)  # named by no include: nothing to mistake
        self.tree.files['high/High.cpp'] = '#include "High.h"\n#include "Shared/Other.h"\nint high() { return 1; }\n'
        code, out = self.tree.run()
        self.assertEqual(code, 1)
        self.assertIn('high/High.cpp:2: includes "Shared/Other.h", and the prefix "Shared/" names the folders '
                      'high/Shared, low/Shared', out)
        self.assertIn('rule: an include prefix resolves into one folder tree', out)
        # A prefix below one root only, and a relative step up, pass.
        with tempfile.TemporaryDirectory() as other:
            tree = Tree(other)
            tree.files['low/Shared/Part.h'] = '#pragma once\n'
            tree.targets['Low']['files'].append('low/Shared/Part.h')
            tree.files['high/High.cpp'] = ('#include "High.h"\n#include "Shared/Part.h"\n#include "../low/Low.h"\n'
                                           'int high() { return 1; }\n')
            code, out = tree.run()
            self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()

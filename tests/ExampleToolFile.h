// The worked example of a tool file: every section and key the program reads.
#pragma once

inline const char* const kExampleToolFile = "[DATA]\n"
                                            "Name=Example end mill\n"
                                            "cutting_edges=3\n"
                                            "[Materials]\n"
                                            "Steel=90,2\n"
                                            "Aluminium=250,1\n"
                                            "[Feed Table]\n"
                                            "8=0.03,0.05\n"
                                            "12=0.05,0.08\n"
                                            "[Cut Type_AE_AP]\n"
                                            "Slot=12,6\n";

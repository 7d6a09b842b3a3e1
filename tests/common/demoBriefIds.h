// The form classes the demo catalogue's letters name: their template editors
// and their previews. Tests that fill the demo's letters register stand-ins
// under them; a letter added to the demo adds its ids here.
#pragma once

inline constexpr int kDemoBriefEditors[] = {6097, 6006, 6001, 6008, 6002, 6003,
                                            6004, 6009, 6010, 6005, 6007, 6011};
inline constexpr int kDemoBriefViewers[] = {
    2001, 2020, 2037, 2012, 2013, 2015, 2016, 2017, 2018, 2014, 2024, 2006, 2007, 2008, 2009, 2028,
    2010, 2011, 2025, 2021, 2038, 2039, 2040, 2003, 2027, 2005, 2041, 2042, 2043, 2044, 2000, 2002,
    2019, 2032, 2026, 2029, 2030, 2031, 2034, 2022, 2023, 2004, 2045, 2033, 2035, 2036};
